#pragma once
#include <QList>
#include <QWidget>

class QLabel;

// A status bar for dialogs: a 20-pixel strip that keeps to the bottom of its
// parent's client area, with one text pane per indicator id.
class DialogStatusBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 20;

    explicit DialogStatusBar(QWidget* parent = nullptr);

    // Moves itself to the bottom of `parent` and keeps there as it resizes.
    bool Create(QWidget* parent);
    // One pane per id; panes with id 0 show "Ready".
    bool SetIndicators(const QList<int>& ids);
    void Reposition(int cx, int cy);
    // A menu item under the mouse: its string resource, else "Ready", in the
    // first pane with id 0.
    void OnMenuSelect(int itemId);

    QString PaneText(int index) const;
    void SetPaneText(int index, const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QList<int> m_ids;
    QList<QLabel*> m_panes;
};

// The program's string table (101 "About Huelet", 102 "Image: ", 103 "Size :").
QString LoadStringResource(int id);
