// The "Colour History" window on the real display, under a window manager:
// docked beside the main window and above it, clicks from xdotool, its
// questions and file dialog answered as a user would.
#include "PickPanelFixture.h"
#include "support/OtherProcess.h"

#include "color/core/PaletteExport.h"
#include "color/core/PickSettings.h"
#include "color/ui/HistoryDialog.h"
#include "color/ui/HistoryList.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace {

constexpr Color kA = MakeColor(200, 30, 40), kB = MakeColor(20, 180, 60),
                kC = MakeColor(51, 102, 204);

class HistoryDisplayTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SaveColorHistory(SettingsFilePath(), Three()));
        host = std::make_unique<FakeHost>();
        // The main window stays on top; the history window must show above it.
        host->window.setWindowFlag(Qt::WindowStaysOnTopHint);
        host->window.move(40, 40);
        panel = host->MakePanel();
        host->window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host->window));
        // Framed by the window manager, as long before a user opens the window.
        ASSERT_TRUE(WaitUntil([this] { return Framed(&host->window); }));
        panel->ShowHistory();
        dialog = panel->History();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        ASSERT_TRUE(WaitUntil([this] { return Framed(dialog); }));
        ASSERT_TRUE(ServeXEventsSoFar());
    }
    // The frame as the window system has it now. QWidget::frameGeometry()
    // keeps the frame it read at the window's last move or resize, which for
    // a window the manager framed where it stood can be none at all.
    static QRect Frame(const QWidget* window) { return window->windowHandle()->frameGeometry(); }
    static bool Framed(const QWidget* window) { return Frame(window).height() > window->height(); }
    void TearDown() override
    {
        delete panel;
        host.reset();
    }
    static ColorHistory Three()
    {
        ColorHistory history;
        history.AddAll({kA, kB, kC});
        return history;
    }
    std::vector<Color> Stored() const { return LoadColorHistory(SettingsFilePath()).Colors(); }
    void ClickAt(QWidget* widget, QPoint local, const char* button)
    {
        const QPoint at = widget->mapToGlobal(local);
        Xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "click", button});
    }
    // Answers the next modal window of type T with `answer` once it shows.
    template <typename T>
    void Answer(std::function<void(T*)> answer)
    {
        auto* timer = new QTimer(dialog);
        timer->start(50);
        QObject::connect(timer, &QTimer::timeout, timer, [timer, answer] {
            if (auto* modal = qobject_cast<T*>(QApplication::activeModalWidget())) {
                timer->deleteLater();
                answer(modal);
            }
        });
    }

    ScopedDataDirectory settings;
    ScopedFakeScreen screen{QSize(1280, 1024)};
    std::unique_ptr<FakeHost> host;
    ColorPickPanel* panel = nullptr;
    QPointer<HistoryDialog> dialog;
};

TEST_F(HistoryDisplayTest, BesideAndAboveTheMainWindow)
{
    EXPECT_EQ(dialog->windowTitle(), "Colour History");
    // At the main window's right edge, as the swatch windows dock: a new
    // window is framed round the place asked for, so the frames may overlap
    // by the frame's border and the title bar stands above the main window's.
    const QRect main = Frame(&host->window), history = Frame(dialog);
    EXPECT_LE(std::abs(history.left() - (main.right() + 1)), 2)
        << main.right() << " " << history.left();
    EXPECT_EQ(dialog->geometry().top(), main.top());
    EXPECT_EQ(dialog->List()->Colors(), Three().Colors());
    // Stacking from the window manager, bottom to top.
    const QByteArray stacking = RunTool("xprop", {"-root", "_NET_CLIENT_LIST_STACKING"});
    const QStringList ids = QString::fromLatin1(stacking.mid(stacking.indexOf('#') + 1)).split(',');
    QList<qulonglong> order;
    for (const QString& id : ids)
        order << id.trimmed().toULongLong(nullptr, 16);
    const qsizetype below = order.indexOf(host->window.winId()),
                    above = order.indexOf(dialog->winId());
    ASSERT_GE(below, 0);
    ASSERT_GE(above, 0);
    EXPECT_GT(above, below);
}

TEST_F(HistoryDisplayTest, ClickChoosesRightClickRemoves)
{
    HistoryList* list = dialog->List();
    ClickAt(list, list->RowRect(1).center(), "1");
    EXPECT_TRUE(WaitUntil([&] { return panel->CurrentColor() == kB; }));
    EXPECT_EQ(Stored(), Three().Colors());  // choosing is no pick
    ClickAt(list, list->RowRect(0).center(), "3");
    EXPECT_TRUE(WaitUntil([&] { return list->Colors().size() == 2; }));
    EXPECT_EQ(Stored(), (std::vector<Color>{kB, kC}));
    EXPECT_EQ(panel->CurrentColor(), kB);
}

TEST_F(HistoryDisplayTest, ClearAsksFirst)
{
    Answer<QMessageBox>([](QMessageBox* box) {
        EXPECT_EQ(box->text(), "Clear the colour history?");
        box->button(QMessageBox::No)->click();
    });
    ClickAt(dialog->ClearButton(), dialog->ClearButton()->rect().center(), "1");
    EXPECT_TRUE(WaitUntil([] { return QApplication::activeModalWidget() == nullptr; }));
    EXPECT_EQ(Stored(), Three().Colors());
    Answer<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
    ClickAt(dialog->ClearButton(), dialog->ClearButton()->rect().center(), "1");
    EXPECT_TRUE(WaitUntil([&] { return dialog->List()->Colors().empty(); }));
    EXPECT_TRUE(Stored().empty());
    EXPECT_FALSE(dialog->ClearButton()->isEnabled());
}

TEST_F(HistoryDisplayTest, ExportWritesTheChosenFormat)
{
    struct Case {
        const char* name;  // typed into the file dialog
        const char* filter;
        const char* written;
        PaletteFormat format;
    } cases[] = {
        {"colours.json", nullptr, "colours.json", PaletteFormat::Json},
        {"palette", "GIMP Palette (*.gpl)", "palette.gpl", PaletteFormat::Gpl},
        {"sheet", "CSS Custom Properties (*.css)", "sheet.css", PaletteFormat::Css},
    };
    for (const Case& c : cases) {
        const QString folder = settings.Path();
        Answer<QFileDialog>([&](QFileDialog* files) {
            if (c.filter)
                files->selectNameFilter(QString::fromLatin1(c.filter));
            // What filterSelected does when the user picks the filter.
            if (c.filter)
                emit files->filterSelected(QString::fromLatin1(c.filter));
            files->setDirectory(folder);
            // Typed into the name field: selectFile's name can be lost while
            // the dialog still reads the folder.
            auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            name->setText(QString::fromLatin1(c.name));
            static_cast<QDialog*>(files)->accept();  // QFileDialog::accept, as the Save button
        });
        ClickAt(dialog->ExportButton(), dialog->ExportButton()->rect().center(), "1");
        const QString path = folder + '/' + QString::fromLatin1(c.written);
        ASSERT_TRUE(WaitUntil([&] { return QFile::exists(path); })) << c.written;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll().toStdString(), WritePalette(c.format, Three().Colors()))
            << c.written;
    }
}

TEST_F(HistoryDisplayTest, ClosesWithTheWindowManagerAndComesBack)
{
    bool ok = false;
    RunTool("wmctrl", {"-c", "Colour History"}, &ok);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(WaitUntil([&] { return dialog.isNull(); }));
    EXPECT_EQ(panel->History(), nullptr);
    panel->ShowHistory();
    ASSERT_NE(panel->History(), nullptr);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(panel->History()));
}

}  // namespace
