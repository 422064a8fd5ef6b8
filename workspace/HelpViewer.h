#pragma once
// The program's help viewer: a window that shows the pages of the compiled help file with
// its contents and index beside them. Links inside the help are followed, anchors
// included; links elsewhere go to the desktop's default application. It is not modal.

#include <QMainWindow>
#include <QPointer>
#include <QTextBrowser>

#include <memory>
#include <string>

class QAction;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QSplitter;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class THelpFile;

/// The page view: reads pages, pictures and style sheets out of the help file, and shows
/// its own page for a page that is not there.
class THelpBrowser : public QTextBrowser {
    Q_OBJECT
public:
    using QTextBrowser::QTextBrowser;
    QVariant loadResource(int type, const QUrl& name) override;

    const THelpFile* File = nullptr;
    QString FileName;      // the help file's path, for the "not found" page
    bool NotFound = false; // the page shown is the "not found" page

protected:
    void doSetSource(const QUrl& name, QTextDocument::ResourceType type) override;
};

class THelpViewer : public QMainWindow {
    Q_OBJECT
public:
    /// The address scheme of pages inside the help file ("help:/benefits.htm#top").
    static constexpr const char* Scheme = "help";

    explicit THelpViewer(QWidget* owner = nullptr);
    ~THelpViewer() override;

    /// Opens helpFile (afresh, so a rebuilt file is read) and shows topic, a page inside it
    /// with an optional "#anchor", scrolled to the anchor; then brings the window to the top.
    void ShowTopic(const std::string& helpFile, const std::string& topic);
    /// The address of a topic inside the help file.
    static QUrl TopicUrl(const std::string& topic);
    /// True while the page shown is the viewer's own "not found" page.
    bool ShowsNotFound() const;

    QAction* BackAction;
    QAction* ForwardAction;
    QSplitter* Panes; // the contents and index beside the page
    QTabWidget* Tabs;
    QTreeWidget* Contents; // the help file's contents; each entry opens its page
    QLineEdit* IndexFilter;
    QListWidget* Index; // the help file's index, narrowed by IndexFilter
    THelpBrowser* Browser;

private:
    /// Centres the viewer on window (the screen when there is none), inside the screen.
    void PlaceOver(const QWidget* window);
    /// Widens the contents pane to the titles it shows.
    void FitContents();
    void LoadContents();
    void LinkClicked(const QUrl& link);
    void Open(const QString& local);
    void FilterIndex(const QString& text);
    void SelectContentsEntry(const QUrl& page);

    std::unique_ptr<THelpFile> file_;
};

/// The help viewer, once opened; closing it deletes it.
extern QPointer<THelpViewer> HelpViewer;
