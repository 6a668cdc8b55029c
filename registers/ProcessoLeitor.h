#pragma once

#include "registers/planilha/LivroPlanilha.h"

#include <QString>

namespace kvo::planilha {

/// What the reader's process may use: a damaged or hostile workbook that
/// would take more is a workbook that cannot be read.
struct LimitesLeitor
{
    qint64 memoriaMiB = 1024;
    int segundos = 60;
};

/// The reader program: next to the running program, or else the one of the
/// build tree (the tests').
QString programaLeitor();

/// Reads the workbook at `caminho` in a process of its own (`programa`),
/// so that a crash or a runaway of the reader does not take the program
/// with it. False with `erro` set (a sentence for the user) when it cannot.
bool leEmProcessoSeparado(const QString &caminho, Livro &livro, QString &erro,
                          const QString &programa = programaLeitor(), const LimitesLeitor &limites = {});

} // namespace kvo::planilha
