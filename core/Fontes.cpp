/*
 * Maps a requested font name to one of the families shipped in the program's resources, so that
 * text does not depend on the fonts of the machine. registraFontes() loads and verifies them once;
 * familiaFonte() calls it before each lookup, so fonteDoPrograma() needs no separate set-up call,
 * just the application object. A name is looked up in a table and, failing that, judged by the
 * words it contains.
 */
#include "core/Fontes.h"

#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>

#include <stdexcept>

// Resources of a static library are brought in by name, outside any namespace.
static void iniciaRecursoFontes()
{
    Q_INIT_RESOURCE(Fontes);
}

namespace kvo {

namespace {

const QString LiberationMono = QStringLiteral("Liberation Mono");
const QString LiberationSans = QStringLiteral("Liberation Sans");
const QString LiberationSansNarrow = QStringLiteral("Liberation Sans Narrow");
const QString LiberationSerif = QStringLiteral("Liberation Serif");
const QString DejaVuSans = QStringLiteral("DejaVu Sans");
const QString DejaVuSansMono = QStringLiteral("DejaVu Sans Mono");
const QString DejaVuSerif = QStringLiteral("DejaVu Serif");

// The names layouts and forms use, and the shipped family that stands in for
// each. Liberation has the metrics of the first three families of each group.
const QHash<QString, QString> &tabela()
{
    static const QHash<QString, QString> t = [] {
        QHash<QString, QString> h;
        // The names given here must be lower case, as familiaFonte() lowers the name before the
        // lookup. The family's own name is added too, so asking for it returns itself.
        const auto liga = [&h](std::initializer_list<const char16_t *> nomes, const QString &familia) {
            for (const char16_t *n : nomes)
                h.insert(QString::fromUtf16(n), familia);
            h.insert(familia.toLower(), familia);
        };
        liga({u"courier new", u"courier", u"courier new ce", u"cousine", u"nimbus mono ps", u"nimbus mono l"},
             LiberationMono);
        liga({u"arial", u"helvetica", u"arial ce", u"arimo", u"nimbus sans", u"nimbus sans l"}, LiberationSans);
        liga({u"arial narrow", u"helvetica narrow", u"nimbus sans narrow"}, LiberationSansNarrow);
        liga({u"times new roman", u"times", u"times new roman ce", u"tinos", u"nimbus roman", u"nimbus roman no9 l"},
             LiberationSerif);
        liga({u"lucida console", u"consolas", u"fixedsys", u"terminal"}, DejaVuSansMono);
        liga({u"ms sans serif", u"microsoft sans serif", u"tahoma", u"verdana", u"segoe ui", u"calibri"}, DejaVuSans);
        liga({u"ms serif", u"georgia", u"cambria", u"book antiqua"}, DejaVuSerif);
        return h;
    }();
    return t;
}

// A name outside the table gets the shipped family of its kind.
QString familiaPorTipo(const QString &nome)
{
    // The order matters: "noto sans mono" is caught here before the sans default is reached, while
    // "pt serif" goes on to the serif test. "open sans serif" fails that test because of its
    // "sans" and ends as sans.
    if (nome.contains(u"mono") || nome.contains(u"courier") || nome.contains(u"cpi") || nome.contains(u"console") ||
        nome.contains(u"typewriter") || nome.contains(u"fixed"))
        return DejaVuSansMono;
    if ((nome.contains(u"serif") && !nome.contains(u"sans")) || nome.contains(u"roman") || nome.contains(u"times"))
        return DejaVuSerif;
    return DejaVuSans;
}

} // namespace

void registraFontes()
{
    static bool registradas = false;
    if (registradas)
        return;
    // Qt's font database cannot be used before the QGuiApplication exists.
    if (!QGuiApplication::instance())
        throw std::logic_error("the program's fonts need the application object");
    iniciaRecursoFontes();
    const QDir dir(QStringLiteral(":/fonts"));
    const QStringList arquivos = dir.entryList({QStringLiteral("*.ttf")}, QDir::Files, QDir::Name);
    if (arquivos.isEmpty())
        throw std::runtime_error("the program's fonts are missing from its resources");
    for (const QString &arquivo : arquivos) {
        if (QFontDatabase::addApplicationFont(dir.filePath(arquivo)) < 0)
            throw std::runtime_error(("font " + arquivo + " could not be loaded").toStdString());
    }
    // A file can load and still carry another family name; Qt would then substitute some other
    // font silently, so the names are checked here.
    for (const QString &familia : familiasFontes()) {
        if (!QFontDatabase::hasFamily(familia))
            throw std::runtime_error(("font family " + familia + " is not in the program's fonts").toStdString());
    }
    // Set only after everything succeeded, so a call after a failure tries again.
    registradas = true;
}

QString familiaFonte(const QString &nome)
{
    registraFontes();
    const QString chave = nome.trimmed().toLower();
    if (chave.isEmpty())
        return LiberationSans;
    // " Arial " becomes "arial" and finds Liberation Sans in the table; "courier prime" is not
    // there and gets DejaVu Sans Mono by its kind.
    return tabela().value(chave, familiaPorTipo(chave));
}

QStringList familiasFontes()
{
    return {LiberationSans, LiberationSansNarrow, LiberationSerif, LiberationMono,
            DejaVuSans,     DejaVuSansMono,       DejaVuSerif};
}

QFont fonteDoPrograma(const QString &nome, double pontos)
{
    QFont f(familiaFonte(nome));
    // A size of zero or less becomes 8 points, since Qt does not accept such a size.
    f.setPointSizeF(pontos > 0 ? pontos : 8);
    // Keeps Qt from taking missing glyphs from another font, which may be one installed on the
    // machine.
    f.setStyleStrategy(QFont::NoFontMerging);
    return f;
}

} // namespace kvo
