#include "registers/PastaTrabalho.h"

#include "core/Erro.h"
#include "registers/LeitoresPlanilha.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QTime>

#include <freexl.h>

#include <cmath>

namespace kvo {

QString ValorCelula::comoTexto() const
{
    switch (tipo) {
    case Tipo::Vazia:
        return QString();
    case Tipo::Texto:
        return texto;
    case Tipo::Numero: {
        if (!std::isfinite(numero))
            return QString();
        // Whole numbers as the spreadsheet shows them: no decimals.
        if (std::floor(numero) == numero && std::fabs(numero) < 1e15)
            return QString::number(static_cast<qint64>(numero));
        QString t = QString::number(numero, 'g', 15);
        t.replace(u'.', QLocale().decimalPoint());
        // The exponent without sign for positive powers and without leading
        // zeros: 1E20, 1E-5.
        const qsizetype e = t.indexOf(u'e');
        if (e >= 0) {
            QString expoente = t.mid(e + 1);
            const bool negativo = expoente.startsWith(u'-');
            expoente.remove(0, expoente.startsWith(u'-') || expoente.startsWith(u'+') ? 1 : 0);
            while (expoente.size() > 1 && expoente.startsWith(u'0'))
                expoente.remove(0, 1);
            t = t.left(e) + (negativo ? QStringLiteral("E-") : QStringLiteral("E")) + expoente;
        }
        return t;
    }
    case Tipo::Data:
        return QDate::fromString(texto, QStringLiteral("yyyy-MM-dd")).toString(QStringLiteral("dd/MM/yyyy"));
    case Tipo::DataHora:
        return QDateTime::fromString(texto, QStringLiteral("yyyy-MM-dd hh:mm:ss"))
            .toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    case Tipo::Hora:
        return QTime::fromString(texto, QStringLiteral("hh:mm:ss")).toString(QStringLiteral("hh:mm:ss"));
    }
    return QString();
}

namespace planilha {
namespace {

/// A .xls workbook read through freexl.
class LeitorXls final : public Leitor
{
public:
    explicit LeitorXls(const void *handle)
        : m_handle(handle)
    {
        unsigned int n = 0;
        if (freexl_get_info(m_handle, FREEXL_BIFF_SHEET_COUNT, &n) == FREEXL_OK)
            m_planilhas = static_cast<int>(n);
    }
    ~LeitorXls() override { freexl_close(m_handle); }

    int planilhas() const override { return m_planilhas; }

    bool carrega(int indice, Grade &grade, QString &erro) override
    {
        grade.clear();
        if (freexl_select_active_worksheet(m_handle, static_cast<unsigned short>(indice)) != FREEXL_OK) {
            erro = QStringLiteral("planilha ilegível");
            return false;
        }
        unsigned int linhas = 0;
        unsigned short colunas = 0;
        if (freexl_worksheet_dimensions(m_handle, &linhas, &colunas) != FREEXL_OK) {
            erro = QStringLiteral("dimensões ilegíveis");
            return false;
        }
        grade.resize(linhas);
        for (unsigned int l = 0; l < linhas; ++l) {
            auto &linha = grade[l];
            linha.resize(colunas);
            for (unsigned short c = 0; c < colunas; ++c) {
                FreeXL_CellValue v;
                const int rc = freexl_get_cell_value(m_handle, l, c, &v);
                if (rc != FREEXL_OK) {
                    erro = QStringLiteral("célula ilegível na linha %1, coluna %2").arg(l + 1).arg(c + 1);
                    return false;
                }
                ValorCelula &cel = linha[c];
                switch (v.type) {
                case FREEXL_CELL_INT:
                    cel.tipo = ValorCelula::Tipo::Numero;
                    cel.numero = v.value.int_value;
                    break;
                case FREEXL_CELL_DOUBLE:
                    cel.tipo = ValorCelula::Tipo::Numero;
                    cel.numero = v.value.double_value;
                    break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                    cel.tipo = ValorCelula::Tipo::Texto;
                    cel.texto = QString::fromUtf8(v.value.text_value);
                    break;
                case FREEXL_CELL_DATE:
                    cel.tipo = ValorCelula::Tipo::Data;
                    cel.texto = QString::fromUtf8(v.value.text_value);
                    break;
                case FREEXL_CELL_DATETIME:
                    cel.tipo = ValorCelula::Tipo::DataHora;
                    cel.texto = QString::fromUtf8(v.value.text_value);
                    break;
                case FREEXL_CELL_TIME:
                    cel.tipo = ValorCelula::Tipo::Hora;
                    cel.texto = QString::fromUtf8(v.value.text_value);
                    break;
                default:
                    break;
                }
            }
        }
        return true;
    }

private:
    const void *m_handle;
    int m_planilhas = 0;
};

} // namespace

std::unique_ptr<Leitor> abreXls(const QString &caminho)
{
    const void *handle = nullptr;
    const QByteArray nome = QFile::encodeName(caminho);
    if (freexl_open(nome.constData(), &handle) != FREEXL_OK) {
        freexl_close(handle);
        return nullptr;
    }
    return std::make_unique<LeitorXls>(handle);
}

} // namespace planilha

struct PastaTrabalho::Dados
{
    std::unique_ptr<planilha::Leitor> leitor;
    planilha::Grade grade;
};

PastaTrabalho::PastaTrabalho()
    : d(std::make_unique<Dados>())
{}

PastaTrabalho::~PastaTrabalho() = default;

bool PastaTrabalho::abre(const QString &caminho)
{
    fecha();
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray inicio = f.read(8);
    f.close();
    // The two kinds by their signatures: a compound document (.xls) or a
    // zip archive (.xlsx).
    if (inicio.startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1")))
        d->leitor = planilha::abreXls(caminho);
    else if (inicio.startsWith(QByteArrayLiteral("PK\x03\x04")))
        d->leitor = planilha::abreXlsx(caminho);
    return d->leitor != nullptr;
}

void PastaTrabalho::fecha()
{
    d->grade.clear();
    d->leitor.reset();
}

bool PastaTrabalho::aberta() const
{
    return d->leitor != nullptr;
}

int PastaTrabalho::quantidadePlanilhas() const
{
    return d->leitor ? d->leitor->planilhas() : 0;
}

void PastaTrabalho::selecionaPlanilha(int numero)
{
    d->grade.clear();
    if (!d->leitor || numero < 1 || numero > d->leitor->planilhas())
        throw Erro(QStringLiteral("A pasta de trabalho não tem a planilha %1.").arg(numero));
    QString erro;
    if (!d->leitor->carrega(numero - 1, d->grade, erro)) {
        d->grade.clear();
        throw Erro(
            QStringLiteral("Não foi possível ler a planilha %1 da pasta de trabalho: %2.").arg(numero).arg(erro));
    }
}

int PastaTrabalho::linhasUsadas() const
{
    return static_cast<int>(d->grade.size());
}

ValorCelula PastaTrabalho::celula(int linha, int coluna) const
{
    if (linha < 1 || coluna < 1 || linha > static_cast<int>(d->grade.size()))
        return {};
    const auto &l = d->grade[static_cast<size_t>(linha - 1)];
    if (coluna > static_cast<int>(l.size()))
        return {};
    return l[static_cast<size_t>(coluna - 1)];
}

} // namespace kvo
