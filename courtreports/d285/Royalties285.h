#pragma once

#include "courtreports/FormModelo.h"
#include "courtreports/d285/EstagiosDespesa.h"
#include "courtreports/d285/Modelo285.h"

#include <QString>

namespace kvo::anexos {

/// The royalties classes of the expense statements by group and by
/// function: the effective source class (the commitment's FONTE_STN, else
/// its sheet's) is 140 (royalties applied in education), 240 (in health), 530
/// or 540. Each expense meets it once, whatever its class.
QString condicaoRoyalties();

/// The effective source class of a commitment A on its sheet B.
QString classeDespesaSql();

/// The option form of a royalties statement: the declaration choice, the
/// module printed with it.
template <class Modulo> class FrmRoyalties_D285 : public FormModelo
{
public:
    FrmRoyalties_D285(const QString &titulo, const QString &nome, Modulo *&atual, const ContextoImpressao &contexto,
                      QWidget *parent)
        : FormModelo(titulo, contexto, parent)
        , m_atual(atual)
    {
        setObjectName(nome);
        adicionaParidade();
    }

protected:
    bool imprime() override { return imprimeComDeclaracao(this, m_atual); }

private:
    Modulo *&m_atual;
};

} // namespace kvo::anexos
