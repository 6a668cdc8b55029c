#pragma once

#include "courtreports/FormModelo.h"
#include "courtreports/FrameModelo.h"

#include <QObject>
#include <QString>
#include <QStringList>

class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace kvo {

namespace data {
class ClientDataSet;
}

/// Model 17 of deliberation 200: the assets written off in the period, per
/// entity and sector, under the reasons the user typed.
class TdmD200_modelo17 : public QObject
{
    Q_OBJECT
public:
    explicit TdmD200_modelo17(QObject *parent = nullptr);
    ~TdmD200_modelo17() override;

    static QString recursoLayout();
    /// "Tendo em vista: " and the reasons' lines, a blank between them.
    static QString textoMotivos(const QStringList &linhas);

    data::ClientDataSet *cdsBaixas = nullptr;

    void abreDados(const anexos::ContextoImpressao &c);
    void Imprimir(const anexos::ContextoImpressao &c, const QStringList &motivos, QWidget *parent);
};

/// The option form of model 17: the reasons of the write-offs, kept in the
/// entity's reasons file.
class TFRelD200_Modelo17 : public anexos::FormModelo
{
    Q_OBJECT
public:
    explicit TFRelD200_Modelo17(const anexos::ContextoImpressao &contexto, QWidget *parent = nullptr);

    /// The reasons file of an entity, "KVOQZMODELO17.txt" in its folder of
    /// the data folder.
    static QString arquivoMotivos(int entidade);

    QPlainTextEdit *Memo1 = nullptr;
    QPushButton *BtnSalvar = nullptr;

    QStringList linhas() const;
    /// Writes the memo whole to the entity's file; false (told) on failure.
    bool salva();

protected:
    bool imprime() override;
};

} // namespace kvo
