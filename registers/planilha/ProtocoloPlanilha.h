#pragma once

// What the reader's process sends its parent over the pipe: one line a
// record, texts percent-encoded UTF-8.
//   KVOQZ-PLANILHA 1          first line
//   F <name>                  a worksheet begins
//   E <text>                  that worksheet cannot be read
//   L <rows>                  the rows it uses
//   C <row> <col> <kind> <v>  a cell (from 0); kind N number, T text,
//                             D date, DH date and time, H time
//   X <text>                  the workbook is refused, and why
//   FIM                       last line: the message is whole

#include "registers/planilha/LivroPlanilha.h"

#include <QByteArray>
#include <QString>

namespace kvo::planilha {

QByteArray serializaLivro(const Livro &livro);
QByteArray serializaRecusa(const QString &erro);

enum class Mensagem { Livro, Recusa, Invalida };
/// Reads a message: the workbook, the reader's refusal (its reason in
/// `erro`), or Invalida for anything not whole or not well formed.
Mensagem desserializa(const QByteArray &bytes, Livro &livro, QString &erro);

} // namespace kvo::planilha
