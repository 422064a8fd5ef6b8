#pragma once
// Small controls with the events the main window needs and Qt's own widgets lack:
// clicks on panels and labels, the focus arriving in a list box, status-bar panels,
// a splitter that snaps its first pane shut, and a tree that never loses its selection.

#include <QLabel>
#include <QListWidget>
#include <QSplitter>
#include <QStatusBar>
#include <QTreeWidget>

#include <vector>

/// Reports left clicks (press, then release inside) on one widget, which keeps them:
/// a click on a label on a panel is the label's alone.
class TClickFilter : public QObject {
    Q_OBJECT
public:
    /// Watches widget; the filter belongs to it.
    static TClickFilter* On(QWidget* widget);
signals:
    void clicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
    bool pressed_ = false;
};

/// Reports double-clicks anywhere on one widget, on an item or beside the items.
class TDoubleClickFilter : public QObject {
    Q_OBJECT
public:
    /// Watches widget; the filter belongs to it.
    static TDoubleClickFilter* On(QWidget* widget);
signals:
    void doubleClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};

/// A list box that reports the keyboard focus arriving in it, by mouse or by Tab; not
/// the window becoming active again, nor a click while it already has the focus.
class TFocusListBox : public QListWidget {
    Q_OBJECT
public:
    using QListWidget::QListWidget;
signals:
    void entered();

protected:
    void focusInEvent(QFocusEvent* event) override;
};

/// A status bar of text panels of fixed widths, but for the last, which takes the rest of
/// the bar and keeps at least its width.
class TStatusBar : public QStatusBar {
    Q_OBJECT
public:
    TStatusBar(const std::vector<int>& widths, QWidget* parent = nullptr);
    int PanelCount() const { return static_cast<int>(panels_.size()); }
    QLabel* Panel(int index) const { return panels_.at(index); }
    QString PanelText(int index) const { return panels_.at(index)->text(); }
    void SetPanelText(int index, const QString& text) { panels_.at(index)->setText(text); }

private:
    std::vector<QLabel*> panels_;
};

/// A horizontal splitter whose first pane keeps at least SnapWidth pixels: a drag below
/// that closes it completely, and a drag out again opens it.
class TSnapSplitter : public QSplitter {
    Q_OBJECT
public:
    static constexpr int SnapWidth = 30;

    explicit TSnapSplitter(QWidget* parent = nullptr);
    /// Moves the first handle to x (in the splitter's coordinates), snapping as above.
    void DragTo(int x);

protected:
    QSplitterHandle* createHandle() override;
};

/// A tree whose selection the user only ever moves to a node: a click beside the nodes,
/// Ctrl+click and Ctrl+Space, which clear a Qt tree's selection, leave it as it is.
class TTreeView : public QTreeWidget {
    Q_OBJECT
public:
    using QTreeWidget::QTreeWidget;

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;
};
