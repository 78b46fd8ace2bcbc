/*
 * Asks for the direction of an OEM/ANSI conversion and whether it should be precise. The caller
 * reads direction and precise after the dialog closes; m_ok records whether OK closed it. The
 * direction stays from one showing to the next, while m_ok and the precise option start cleared
 * each time.
 */
#include "viewer/ui/tdoswin_form.h"

#include "viewer/help_topics.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TDOSWINForm::TDOSWINForm(QWidget *parent)
    : QDialog(parent), m_group(new QGroupBox(this)), m_oemToAnsi(new QRadioButton(m_group)),
      m_ansiToOem(new QRadioButton(m_group)), m_precise(new QCheckBox(this)), m_note(new QLabel(this)),
      m_okButton(new QPushButton(this)), m_cancelButton(new QPushButton(this)), m_helpButton(new QPushButton(this)) {
    auto *items = new QVBoxLayout(m_group);
    items->addWidget(m_oemToAnsi);
    items->addWidget(m_ansiToOem);
    // Both buttons share the group as parent, so checking one unchecks the other, and one is
    // checked from the start.
    m_oemToAnsi->setChecked(true);
    m_note->setWordWrap(true);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_helpButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_group);
    layout->addWidget(m_precise);
    layout->addWidget(m_note);
    layout->addLayout(buttons);
    // The size follows the layout, so the dialog refits itself when a translation changes the
    // length of the texts.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    m_okButton->setDefault(true);
    connect(m_okButton, &QPushButton::clicked, this, [this] {
        m_ok = true;
        accept();
    });
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // The handler is tested at the click, so help does nothing until the owner has set one.
    connect(m_helpButton, &QPushButton::clicked, this, [this] {
        if (openHelp)
            openHelp(help_topic::Export);
    });
    retranslate();
}

// One button is enough to test because the two exclude each other; anything but ANSI->OEM is read
// as OEM->ANSI.
viewer::Conversion TDOSWINForm::direction() const {
    return m_ansiToOem->isChecked() ? viewer::Conversion::AnsiToOem : viewer::Conversion::OemToAnsi;
}

bool TDOSWINForm::precise() const { return m_precise->isChecked(); }

void TDOSWINForm::showEvent(QShowEvent *event) {
    // Cleared before the dialog appears, so an OK from an earlier showing cannot pass for a new
    // one after Esc or Cancel.
    m_ok = false;
    // The precise option has to be ticked anew for each export.
    m_precise->setChecked(false);
    QDialog::showEvent(event);
    m_okButton->setFocus();
}

void TDOSWINForm::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_F1) {
        // F1 goes through the button, so key and mouse run the same help code; Enter and Esc are
        // left to QDialog.
        m_helpButton->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TDOSWINForm::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

// Called by the constructor and again on each language change. The two direction names are plain
// literals and read the same in every language.
void TDOSWINForm::retranslate() {
    setWindowTitle(tr("Export with converting OEM<->ANSI"));
    m_group->setTitle(tr("&Type of conversion"));
    m_oemToAnsi->setText(QStringLiteral("OEM->ANSI"));
    m_ansiToOem->setText(QStringLiteral("ANSI->OEM"));
    m_precise->setText(tr("&Precise symbolic conversion"));
    m_note->setText(tr("This option is recommended for Ukrainian text only"));
    m_okButton->setText(tr("&OK"));
    m_cancelButton->setText(tr("&Cancel"));
    m_helpButton->setText(tr("&Help"));
}
