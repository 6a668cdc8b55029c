#pragma once

#include <QString>
#include <QStringList>

namespace kvo {

/// Folder (ending with a separator) that holds the settings file `nomeArquivo`
/// ("QIRA.INI", "corfoco.ini"): the program's folder, or under terminal
/// services the user's own copy of it. Installs the global exception handler.
QString CaminhoArquivoIni(const QString &nomeArquivo);

/// Full path of the accounting product's configuration file QIRA.INI (its
/// name matched without regard to case).
QString ArquivoQiraIni();

/// The folder of a kind: "D" data of the exercise, "B" database folder as the
/// connection wants it, "TD" court code tables (MORVIX), "RTM" report layouts.
/// Ends with a separator. Raises kvo::Erro when a folder that must be created
/// cannot be.
QString RetornaCaminho(const QString &tipo);

/// The value of an environment variable; empty when it is not set.
QString LeVariavelAmbiente(const QString &nome);

/// Starts `programa` with its arguments as a new process without waiting;
/// no shell is involved, so blanks and quotes in paths stay what they are.
bool ExecutaPrograma(const QString &programa, const QStringList &argumentos = {});

/// `nome` inside `pasta`, matching an existing file without regard to case
/// (the Windows product's files may be written in any case). When nothing
/// matches, the path as given.
QString arquivoNaPasta(const QString &pasta, const QString &nome);

} // namespace kvo
