// Which audio libraries a process has loaded: Qt Multimedia and what it pulls
// in (sound servers, codecs, GStreamer, FFmpeg).
#pragma once

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

namespace quintaval::pruebas {

inline bool EsBibliotecaDeAudio(const QString& ruta) {
    static const QRegularExpression audio(QStringLiteral(
        "^lib(Qt6Multimedia|pulse|sndfile|asound|FLAC|vorbis|ogg|opus|mpg123|mp3lame|gst|pipewire|spa|jack|"
        "avcodec|avformat|avutil|swresample|soxr|speex)"));
    return audio.match(QFileInfo(ruta).fileName()).hasMatch();
}

// The audio libraries among `rutas`, each once.
inline QStringList BibliotecasDeAudio(const QStringList& rutas) {
    QStringList audio;
    for (const QString& ruta : rutas)
        if (EsBibliotecaDeAudio(ruta) && !audio.contains(ruta)) audio.append(ruta);
    return audio;
}

// The files this process has mapped, from /proc/self/maps.
inline QStringList FicherosMapeados() {
    QFile mapas(QStringLiteral("/proc/self/maps"));
    QStringList rutas;
    if (!mapas.open(QIODevice::ReadOnly | QIODevice::Text)) return rutas;
    // "start-end perms offset dev inode path"
    for (const QByteArray& linea : mapas.readAll().split('\n')) {
        const qsizetype barra = linea.indexOf(" /");
        if (barra >= 0) rutas.append(QString::fromUtf8(linea.mid(barra + 1)));
    }
    return rutas;
}

}  // namespace quintaval::pruebas
