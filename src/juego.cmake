# quintaval_reglas(NAME SOURCES...): a game's rules, plain C++ with no Qt.
function(quintaval_reglas nombre)
  add_library(${nombre} STATIC ${ARGN})
  set_target_properties(${nombre} PROPERTIES AUTOMOC OFF)
  target_link_libraries(${nombre} PUBLIC quintaval_comun)
  target_compile_options(${nombre} PRIVATE ${QUINTAVAL_AVISOS})
endfunction()

# quintaval_ventana(NAME RULES SOURCES...): a game's window on the shared frame.
function(quintaval_ventana nombre reglas)
  if(QUINTAVAL_SOLO_REGLAS)
    return()
  endif()
  add_library(${nombre} STATIC ${ARGN})
  set_target_properties(${nombre} PROPERTIES AUTOMOC ON)
  target_link_libraries(${nombre} PUBLIC ${reglas} quintaval_marco)
  target_compile_options(${nombre} PRIVATE ${QUINTAVAL_AVISOS})
endfunction()

# quintaval_juego(WINDOW DESCRIPTOR...): offers the game in the program's list.
# Each DESCRIPTOR names a function `const DescriptorJuego& DESCRIPTOR()` of the
# window library; the launcher registers them all.
function(quintaval_juego ventana)
  if(QUINTAVAL_SOLO_REGLAS)
    return()
  endif()
  set_property(GLOBAL APPEND PROPERTY QUINTAVAL_VENTANAS_JUEGOS ${ventana})
  set_property(GLOBAL APPEND PROPERTY QUINTAVAL_DESCRIPTORES_JUEGOS ${ARGN})
endfunction()
