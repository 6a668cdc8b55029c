#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;

namespace kvo {

/// A radio group: a captioned box of exclusive choices in columns, read and
/// set by item index (-1: none chosen).
class GrupoRadio : public QGroupBox
{
    Q_OBJECT
public:
    GrupoRadio(const QString &titulo, const QStringList &itens, QWidget *parent = nullptr, int colunas = 1);

    int itemIndex() const;
    void setItemIndex(int indice);
    int count() const;
    QString itemText(int indice) const;

signals:
    void itemIndexChanged(int indice);

private:
    QButtonGroup *m_grupo = nullptr;
};

} // namespace kvo
