#pragma once

#include <QMenu>

// The browse windows' popup menu: a green strip down its left side with the product's name
// written upwards.
class MarginMenu : public QMenu {
    Q_OBJECT
public:
    MarginMenu(const QString& product, QWidget* parent = nullptr);
    void setProduct(const QString& product) { m_product = product; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_product;
};
