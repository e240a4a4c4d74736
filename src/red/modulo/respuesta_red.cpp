#include "red/modulo/respuesta_red.h"

#include <QHostAddress>
#include <algorithm>
#include <set>

namespace quintaval {

namespace {

// Bytes read of a text before it is cleaned: enough for `maximo` characters of UTF-8.
qsizetype BytesPara(int maximo) { return qsizetype(maximo) * 4; }

bool Oculto(QChar::Category c) {
    return c == QChar::Other_Control || c == QChar::Other_Format || c == QChar::Separator_Line ||
           c == QChar::Separator_Paragraph || c == QChar::Other_Surrogate;
}

bool SoloCaracteres(QStringView texto, qsizetype largoMaximo, bool (*vale)(char16_t)) {
    if (texto.isEmpty() || texto.size() > largoMaximo) return false;
    return std::all_of(texto.begin(), texto.end(), [vale](QChar c) { return vale(c.unicode()); });
}

bool Alfanumerico(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}
bool DeInterfaz(char16_t c) { return Alfanumerico(c) || c == u'.' || c == u'_' || c == u'-'; }
bool DeVersion(char16_t c) { return DeInterfaz(c) || c == u'+' || c == u'~'; }
bool Mayuscula(char16_t c) { return c >= u'A' && c <= u'Z'; }
bool Digito(char16_t c) { return c >= u'0' && c <= u'9'; }

// The records a server is known by; the rest of a long TXT is not read.
constexpr qsizetype MaximoEntradasTxt = 64;

}  // namespace

QString TextoDeRed(const QByteArray& bytes, int maximo) {
    const QString crudo = QString::fromUtf8(bytes.left(BytesPara(maximo)));
    QString limpio;
    limpio.reserve(std::min(crudo.size(), qsizetype(maximo)));
    for (qsizetype i = 0; i < crudo.size(); ++i) {
        const char32_t c = crudo.at(i).isHighSurrogate() && i + 1 < crudo.size() && crudo.at(i + 1).isLowSurrogate()
                               ? QChar::surrogateToUcs4(crudo.at(i), crudo.at(i + 1))
                               : crudo.at(i).unicode();
        const qsizetype ancho = c > 0xFFFF ? 2 : 1;
        // Every blank, line breaks and tabs too, is a plain space; the other
        // controls and the invisible formatting characters go.
        if (QChar::isSpace(c))
            limpio += u' ';
        else if (!Oculto(QChar::category(c)))
            limpio += crudo.mid(i, ancho);
        i += ancho - 1;
    }
    limpio = limpio.trimmed();
    if (limpio.size() > maximo) {
        qsizetype corte = maximo;
        // Never half a character.
        if (limpio.at(corte - 1).isHighSurrogate()) --corte;
        limpio = limpio.left(corte).trimmed();
    }
    return limpio;
}

QString ClaveServidorRed(const QByteArray& nombre, const QByteArray& tipo, const QByteArray& dominio) {
    // DNS bounds each of them; the cut only keeps a forged one from growing the key.
    const QByteArray identidad = nombre.left(256) + '\n' + tipo.left(256) + '\n' + dominio.left(256);
    return QString::fromLatin1(identidad.toHex());
}

int PreferenciaDireccion(const QString& direccion) {
    const QHostAddress a(direccion);
    if (a.protocol() == QAbstractSocket::IPv4Protocol) return a.isLinkLocal() ? 1 : 0;
    if (a.protocol() == QAbstractSocket::IPv6Protocol) return a.isLinkLocal() ? 3 : 2;
    return 4;
}

std::optional<ServidorRed> LeerRespuesta(const RespuestaRed& r) {
    ServidorRed s;
    s.Nombre = TextoDeRed(r.Nombre, MaximoNombreRed);
    if (s.Nombre.isEmpty()) return std::nullopt;
    if (r.Puerto < 1 || r.Puerto > 65535) return std::nullopt;
    s.Puerto = r.Puerto;
    s.Equipo = TextoDeRed(r.Equipo, MaximoEquipoRed);

    QHostAddress direccion;
    if (r.Direccion.size() > 64 || !direccion.setAddress(r.Direccion) || !direccion.scopeId().isEmpty())
        return std::nullopt;
    if (direccion.isMulticast() || direccion.isBroadcast() || direccion == QHostAddress(QHostAddress::AnyIPv4) ||
        direccion == QHostAddress(QHostAddress::AnyIPv6))
        return std::nullopt;
    if (direccion.protocol() == QAbstractSocket::IPv6Protocol && direccion.isLinkLocal()) {
        // Without its interface a link-local address leads nowhere.
        if (!SoloCaracteres(r.Interfaz, 15, DeInterfaz)) return std::nullopt;
        direccion.setScopeId(r.Interfaz);
    }
    s.Direccion = direccion.toString();

    s.Clave = ClaveServidorRed(r.Nombre, r.Tipo, r.Dominio);

    std::set<QByteArray> vistas;
    for (const QByteArray& entrada : r.Txt.mid(0, MaximoEntradasTxt)) {
        const qsizetype igual = entrada.indexOf('=');
        if (igual <= 0) continue;
        const QByteArray clave = entrada.left(igual).toLower();
        // A key given twice counts the first time only.
        if (!vistas.insert(clave).second) continue;
        const QString valor = QString::fromUtf8(entrada.mid(igual + 1, MaximoVersionRed + 1));
        if (clave == "juego" && SoloCaracteres(valor, 3, Mayuscula) && valor.size() == 3)
            s.Juego = valor;
        else if (clave == "version" && SoloCaracteres(valor, MaximoVersionRed, DeVersion))
            s.Version = valor;
        else if (clave == "protocolo" && SoloCaracteres(valor, 4, Digito))
            s.Protocolo = valor.toInt();
        else if (clave == "extensiones" && SoloCaracteres(valor, 4, Digito))
            s.Extensiones = valor.toInt();
    }
    return s;
}

}  // namespace quintaval
