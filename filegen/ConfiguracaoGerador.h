#pragma once

#include <QString>

namespace kvo::filegen {

/// The generator's settings file KVOQZPARAM.INI of the data folder, section
/// ZOLQA: the choices of the generator form, kept between sessions. The
/// form fills it from its controls and sets its controls from it.
struct ConfiguracaoGerador
{
    QString nome; ///< NOME (an empty value leaves the form's field as it is)
    QString cpf;
    QString data;
    QString caminho;
    QString unidade;
    QString codEntidade;
    QString nomeEntidade;
    int comboMes = -1;
    QString codDestino;
    QString nomeDestino;
    bool cheio = false;
    bool chLicitacao = false;
    bool chContrato = false;
    bool relaciona = true;
    bool contaContMes = true;
    int rgContr = 0;
    int rgLicit = 0;
    bool ckContab = true;
    bool ckFinan = true;
    bool ckObra = true;
    bool ckRap = true;
    bool ckAtosJuri = true;
    bool ckAd = true;
    bool ckPartir01 = false;

    /// The file's path: KVOQZPARAM.INI in the data folder (kind "D").
    static QString arquivo();
    /// Reads the file (the defaults for absent keys).
    static ConfiguracaoGerador le(const QString &caminho = arquivo());
    /// Writes every key in the order the form saves them; false when the
    /// file could not be written.
    bool grava(const QString &destino = arquivo()) const;
};

/// The tax number (CNPJ digits) of the client whose commitment and tender
/// numbers take the special form; key CLIENTE_ESPECIAL of the settings file,
/// empty when no client is special.
QString cnpjClienteEspecial(const QString &caminho = ConfiguracaoGerador::arquivo());

/// A truth value as the settings file holds it: "true"/"false" in any case,
/// or a number (0 is false); anything else gives `padrao`.
bool valorLogico(const QString &texto, bool padrao);

} // namespace kvo::filegen
