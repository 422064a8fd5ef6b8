/*
 * Builds the About box: the program's icon, name and version at fixed design positions, and two
 * link labels whose texts come from the settings each time the box is shown. FormShow reads the
 * site and mail addresses again, shortens the site text for display, sizes both labels to their
 * new text and places them. A click on either label passes the full stored address to the desktop,
 * never the shortened text.
 */
#include "AboutU1.h"

#include "Controls.h"
#include "Desktop.h"
#include "ProgramIcon.h"
#include "Settings.h"

#include <QLabel>
#include <QPushButton>
#include <QUrl>

#include <cstring>

QPointer<TAboutForm> AboutForm;

namespace {

// Opens the settings store again at each call, so a change to the file shows at the next read; a
// missing value, or one that is empty once trimmed, gives the fallback.
QString Setting(const char* key, const char* fallback) {
    const QString value = OpenSettings()->value(QString::fromLatin1(key)).toString().trimmed();
    return value.isEmpty() ? QString::fromLatin1(fallback) : value;
}

// Blue, underlined, with the hand cursor; sized to its text at every showing.
QLabel* NewLinkLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    // Plain text, so an address from the settings that holds markup is shown exactly as written.
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setUnderline(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 255));
    label->setPalette(palette);
    label->setCursor(Qt::PointingHandCursor);
    return label;
}

} // namespace

TAboutForm::TAboutForm(QWidget* parent)
    : TDialogForm(parent, "AboutForm", "About", 292, 213, Border::Dialog) {
    Image1 = Place(new QLabel(this), "Image1", 24, 16, 64, 64);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setPixmap(PaintProgramIcon(32));

    Label1 = new QLabel(QStringLiteral("Quorvane"), this);
    Label1->setTextFormat(Qt::PlainText);
    Label1->setFont(QFont(QStringLiteral("Tahoma"), 12, QFont::Bold));
    Label1->adjustSize();
    Place(Label1, "Label1", 94, 16, Label1->width(), Label1->height());
    Label2 = AddLabel("Label2", "Version 1.0 beta 4 (free)", 94, 40);

    // Their texts come from the settings at each showing, so they are placed then.
    Label4 = NewLinkLabel(this, "Label4");
    Label5 = NewLinkLabel(this, "Label5");

    Button1 = AddOkButton("Button1", 104, 176);
    Button1->setFocus();

    // Connected with this dialog as the receiver, so the handlers are disconnected when the dialog
    // is destroyed.
    connect(TClickFilter::On(Label4), &TClickFilter::clicked, this, &TAboutForm::Label4Click);
    connect(TClickFilter::On(Label5), &TClickFilter::clicked, this, &TAboutForm::Label5Click);
}

QString TAboutForm::SiteAddress() {
    // The key "About/Site" is the key "Site" in the section "About" of the INI file.
    return Setting("About/Site", DefaultSite);
}

QString TAboutForm::MailAddress() {
    return Setting("About/Mail", DefaultMail);
}

void TAboutForm::FormShow() {
    site_ = SiteAddress();
    mail_ = MailAddress();
    // The web address as people write it: the box is narrow.
    QString shown = site_;
    for (const char* scheme : {"https://", "http://"})
        if (shown.startsWith(QLatin1StringView(scheme), Qt::CaseInsensitive))
            shown.remove(0, static_cast<qsizetype>(std::strlen(scheme)));
    Label4->setText(shown);
    Label5->setText(mail_);
    // adjustSize comes first, so each label takes the size of its new text before it is moved to
    // left 94 and top 96 or 120.
    for (auto [label, top] : {std::pair{Label4, 96}, std::pair{Label5, 120}}) {
        label->adjustSize();
        label->move(94, top);
    }
    Button1->setFocus();
}

// Opens site_, the full address with its scheme, rather than the label's shortened text.
void TAboutForm::Label4Click() {
    // What the desktop makes of it is not reported; the box stays open.
    DesktopOpener::Open(QUrl(site_));
}

void TAboutForm::Label5Click() {
    // Built from mail_ as it was read at this showing.
    DesktopOpener::Open(QUrl(QStringLiteral("mailto:") + mail_));
}
