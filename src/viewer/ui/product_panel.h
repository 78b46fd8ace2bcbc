#pragma once

#include <QWidget>

class QLabel;

// The picture, product name, version, year and credits line that the splash and the about box
// share; its texts follow the run's language.
class ProductPanel : public QWidget {
    Q_OBJECT
public:
    explicit ProductPanel(bool withYear, QWidget *parent = nullptr);

    QStringList texts() const;

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();

    QLabel *m_product;
    QLabel *m_version;
    QLabel *m_year = nullptr;
    QLabel *m_credits;
};
