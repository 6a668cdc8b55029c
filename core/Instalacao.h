#pragma once

#include <QString>
#include <QStringView>

namespace kvo {

/// The program's folder (ends with a separator). Tests and the demo point it
/// elsewhere with definePastaPrograma.
QString pastaPrograma();
void definePastaPrograma(const QString &pasta);

/// The running program's file name without extension.
QString nomePrograma();

/// Installation settings of this program: file "kvoqz.ini" in the program's
/// folder, section KVOQZ. They hold what belongs to the installation and not
/// to the accounting product: the database user, role and password, the
/// cipher key, the companion programs' names and minimum versions, the
/// supplier's texts. The file should be readable only by the users of the
/// program; its secrets are never written to a log or a message.
namespace instalacao {

QString arquivo();
QString valor(QStringView chave, const QString &padrao = QString());

// Keys and their defaults.
inline constexpr QStringView UsuarioBanco = u"UsuarioBanco"; // "QTMQIRA8"
inline constexpr QStringView PapelBanco = u"PapelBanco";     // "RoleName"
inline constexpr QStringView SenhaBanco = u"SenhaBanco";     // no default
inline constexpr QStringView ChaveCifra = u"ChaveCifra";     // no default
inline constexpr QStringView DominioDesenvolvedor = u"DominioDesenvolvedor";
inline constexpr QStringView ProgramaServidor = u"ProgramaServidor";
inline constexpr QStringView LinhaFornecedor = u"LinhaFornecedor";
inline constexpr QStringView TextoFornecedor = u"TextoFornecedor";
// The company text at the start of the reports' footer stamp.
inline constexpr QStringView TextoEmpresaRodape = u"TextoEmpresaRodape";
// Companion programs of the accounting product, looked for in the program's
// folder: file name, name shown in messages, minimum file version (the four
// numbers of the version written one after the other).
inline constexpr QStringView ProgramaAuxiliares = u"ProgramaAuxiliares";         // "AUXILIARES.EXE"
inline constexpr QStringView NomeAuxiliares = u"NomeAuxiliares";                 // "AUXILIARES.EXE"
inline constexpr QStringView VersaoMinimaAuxiliares = u"VersaoMinimaAuxiliares"; // "800183"
inline constexpr QStringView ProgramaDiario = u"ProgramaDiario";                 // "DIARIO.EXE"
inline constexpr QStringView NomeDiario = u"NomeDiario";                         // "DIARIO.EXE"
inline constexpr QStringView VersaoMinimaDiario = u"VersaoMinimaDiario";         // "82116445"

QString usuarioBanco();
QString papelBanco();
QString senhaBanco();

} // namespace instalacao

} // namespace kvo
