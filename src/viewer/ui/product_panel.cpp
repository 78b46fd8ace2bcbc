/*
 * Lays a picture beside a column of labels and fills their texts in one place, retranslate(),
 * which runs at the end of construction and again on each LanguageChange event. The year label is
 * made only on request, so the code that uses it later tests its pointer.
 */
#include "viewer/ui/product_panel.h"

#include "framework/iconos.h"
#include "viewer/language.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

ProductPanel::ProductPanel(bool withYear, QWidget *parent)
    : QWidget(parent), m_product(new QLabel(this)), m_version(new QLabel(this)), m_credits(new QLabel(this)) {
    auto *picture = new QLabel(this);
    picture->setPixmap(iconoPropio(QStringLiteral("quillon")).pixmap(64, 64));
    picture->setAlignment(Qt::AlignTop);
    QFont big = m_product->font();
    big.setPointSize(20);
    big.setBold(true);
    m_product->setFont(big);
    m_credits->setWordWrap(true);

    auto *words = new QVBoxLayout;
    words->addWidget(m_product);
    words->addWidget(m_version);
    if (withYear) {
        m_year = new QLabel(this);
        words->addWidget(m_year);
    }
    words->addWidget(m_credits);
    // Takes the spare height, so the lines stay together at the top, level with the top-aligned
    // picture.
    words->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(picture);
    layout->addLayout(words, 1);
    retranslate();
}

QStringList ProductPanel::texts() const {
    // Follows the order on screen: three entries without the year, four with it.
    QStringList list{m_product->text(), m_version->text()};
    if (m_year)
        list << m_year->text();
    list << m_credits->text();
    return list;
}

void ProductPanel::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void ProductPanel::retranslate() {
    m_product->setText(applicationTitle());
    m_version->setText(tr("Version 1.51"));
    if (m_year)
        m_year->setText(tr("2000 year"));
    m_credits->setText(tr("Tables of Paradox, dBase, text files, Access and SQL databases"));
}
