#pragma once

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace kvo {
class Tdm;
}

namespace kvo::test {

/// A whole installation of the program for a test, in a temporary folder:
///   <raiz>/QIRA_8/                 program folder: QIRA.INI, kvoqz.ini
///   <raiz>/QIRA_8/CIDADES/TESTE/ARQ<ano>/QIRA<ano>.FDB   copy of the template database
///   <raiz>/QIRA_8/MORVIX/          court code tables
/// The program folder is made the program's own (definePastaPrograma) while
/// the object lives. With Servidor set, QIRA.INI describes a server
/// installation on localhost and the database lies where the server can
/// open it.
class TestInstalacao
{
public:
    struct Opcoes
    {
        QString ano = QStringLiteral("2026");
        bool servidor = false;
        /// The cipher key of the installation's settings.
        QString chaveCifra = QStringLiteral("QZ42");
    };
    TestInstalacao();
    explicit TestInstalacao(const Opcoes &opcoes);
    ~TestInstalacao();

    QString pastaPrograma() const; ///< ends with "/"
    QString pastaDados() const;    ///< the exercise's data folder (kind "D"), ends with "/"
    QString pastaMorvix() const;   ///< ends with "/"
    QString arquivoBanco() const;  ///< full path of QIRA<ano>.FDB
    QString qiraIni() const;

    /// Sets a key of QIRA.INI.
    void defineIni(const QString &secao, const QString &chave, const QString &valor);

    /// SQL through isql-fb as SYSDBA on the installation's database.
    void execIsql(const QString &sql) const;
    QString queryIsql(const QString &sql) const;

    /// Creates the main data module (connects, reads the client record).
    Tdm *criaTdm();
    /// Destroys it (closing its connection), e.g. before checking the
    /// database through isql.
    void destroiTdm();
    Tdm *tdm() const { return m_tdm.get(); }

private:
    Opcoes m_opcoes;
    std::unique_ptr<QTemporaryDir> m_raiz;
    QString m_base;
    std::unique_ptr<Tdm> m_tdm;
};

} // namespace kvo::test
