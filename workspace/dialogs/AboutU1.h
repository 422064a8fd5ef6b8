#pragma once
// "About": the product, its version and two links, to the product's web page and to its
// mail address. The addresses are settings (section "About", keys "Site" and "Mail").

#include "DialogBase.h"

#include <QPointer>
#include <QString>

class QLabel;
class QPushButton;

class TAboutForm : public TDialogForm {
    Q_OBJECT
public:
    static constexpr const char* DefaultSite = "https://www.example.com/quorvane";
    static constexpr const char* DefaultMail = "quorvane@example.com";

    explicit TAboutForm(QWidget* parent);

    /// The addresses as the settings give them now.
    static QString SiteAddress();
    static QString MailAddress();

    QLabel* Image1;       // the program's icon
    QLabel* Label1;       // "Quorvane"
    QLabel* Label2;       // the version
    QLabel* Label4;       // the web page: a link
    QLabel* Label5;       // the mail address: a link
    QPushButton* Button1; // OK

    void Label4Click();
    void Label5Click();

protected:
    void FormShow() override;

private:
    QString site_; // as the settings gave them at this showing
    QString mail_;
};

extern QPointer<TAboutForm> AboutForm;
