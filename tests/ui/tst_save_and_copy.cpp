// Saving and copying from the window: the memo's "Save Report As…", the
// grid's "Copy Square" and "Save Square As…". The file name and any message
// are answered through the prompt hooks; nothing but the chosen file is
// written, and a failed save leaves the old file as it was.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "small_filesystem.h"
#include "ui/save_and_copy.h"
#include "window_driver.h"

using namespace clutchcast::ui;
using namespace window_driver;

namespace {

// An unreadable file comes back as a marker, so a comparison fails with text that tells a missing
// file from an empty one.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Creates the file or replaces what it holds; the bytes are flushed when the QFile is destroyed on
// return. A failed check returns from this helper, not from the test that called it.
void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Hidden and system entries count too, so a leftover temporary file shows up even under a dotted
// name. QDir sorts by name, which lets two listings be compared directly.
QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

QStringList Texts(const QList<QAction*>& actions)
{
    QStringList texts;
    for (const QAction* action : actions) {
        if (!action->isSeparator()) {
            texts << action->text();
        }
    }
    return texts;
}

// Six genes het in both parents: a report and a square far larger than Qt's
// write buffer and the small filesystem of the full-disk test.
const QStringList kLargeCross = {"cbHetFemale1", "cbHetFemale2", "cbHetFemale3", "cbHetFemale4",
                                 "cbHetFemale5", "cbHetFemale6", "cbHetMale1",   "cbHetMale2",
                                 "cbHetMale3",   "cbHetMale4",   "cbHetMale5",   "cbHetMale6"};

// het Amel x Amel: a 3 x 3 store.
const QByteArray kSquareTabs = "\tA\ta\na\taA\taa\na\taA\taa\n";
// The same nine cells as the tabbed form, with commas and CRLF row ends. The leading comma follows
// the empty corner cell.
const QByteArray kSquareCsv = ",A,a\r\na,aA,aa\r\na,aA,aa\r\n";

}  // namespace

// Each test triggers a window action, with the prompt hooks standing in for the dialogs: answer_
// is the file name handed back, while asked_ and messages_ record what the window asked and said.
// The tests then compare those records, the folder's entries and the file's bytes.
class TestSaveAndCopy : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { PrepareWindowTests(); }

    // Runs before every test and every data row. The folder outlives them all, so it is emptied
    // here, and the hooks are in place before the window exists.
    void init()
    {
        QVERIFY(folder_.isValid());
        for (const QString& entry : Entries(folder_.path())) {
            QDir sub(folder_.filePath(entry));
            // QDir::exists is false for a plain file, which sends files to remove and folders to
            // removeRecursively.
            QVERIFY(sub.exists() ? sub.removeRecursively() : QDir(folder_.path()).remove(entry));
        }
        asked_.clear();
        messages_.clear();
        answer_.clear();
        SetSaveFileNameAsker([this](QWidget*, const QString& caption, const QString& suggested, const QString& filter) {
            asked_ << caption << suggested << filter;
            return answer_;
        });
        SetMessageShower([this](QWidget*, TMessageKind kind, const QString& text) {
            messages_ << QStringLiteral("%1: %2").arg(kind == TMessageKind::Warning ? "warning" : "note", text);
        });
        window_ = std::make_unique<TfrmMain>();
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        // Gives each test the small cross that the expected report and square constants describe.
        ClickBoxes(*window_, {"cbHetFemale1", "cbMale1"});
    }
    // The window goes first, while the hooks are still set; the lambdas that capture this are then
    // replaced by empty ones.
    void cleanup()
    {
        window_.reset();
        SetSaveFileNameAsker({});
        SetMessageShower({});
    }

    void contextMenusOfferSaveAndCopy()
    {
        auto* memo = Control<QPlainTextEdit>(*window_, "mmResult");
        QCOMPARE(memo->contextMenuPolicy(), Qt::CustomContextMenu);
        const std::unique_ptr<QMenu> menu = ReportMenu(*memo);
        const QStringList items = Texts(menu->actions());
        QCOMPARE(items.last(), QStringLiteral("Save Report As\u2026"));
        // At least three entries must stand beside the save item.
        QVERIFY(items.size() > 3);  // the editor's own items stay

        auto* grid = Control<TStringGrid>(*window_, "stResult");
        // Under this policy Qt builds the menu from the widget's own actions, so checking
        // grid->actions() checks the menu.
        QCOMPARE(grid->contextMenuPolicy(), Qt::ActionsContextMenu);
        QCOMPARE(Texts(grid->actions()), QStringList({"Copy Square", "Save Square As\u2026"}));
    }

    void copySquareGivesEveryCellTabSeparated()
    {
        // Emptied first, so text left by an earlier copy cannot satisfy the comparison.
        QApplication::clipboard()->clear();
        Control<QAction>(*window_, "actCopySquare")->trigger();
        QCOMPARE(QApplication::clipboard()->text().toUtf8(), kSquareTabs);
        QVERIFY(Entries(folder_.path()).isEmpty());
    }

    void saveWritesTheChosenFileOnly_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<QByteArray>("content");
        const QByteArray report =
            "Female is :   het. Amel\nMale is   :  Amel \nOffspring is predicted :\n1/2  het. Amel\n1/2  Amel\n";
        QTest::newRow("report") << "actSaveReport" << QString()
                                << QStringList(
                                       {"Save Report As", "Clutchcast report.txt", "Text files (*.txt);;All files (*)"})
                                << report;
        // The typed text lands on the last line, before the final newline, so the memo itself does
        // not end with one and the save adds it. The expected literal is split after \xa9 because
        // a hex escape would otherwise take in the c of "crit".
        QTest::newRow("report the keeper typed into")
            << "actSaveReport"
            << " and \u00e9crit"
            << QStringList({"Save Report As", "Clutchcast report.txt", "Text files (*.txt);;All files (*)"})
            << QByteArray(report).replace("1/2  Amel\n", "1/2  Amel and \xc3\xa9"
                                                         "crit\n");
        QTest::newRow("square") << "actSaveSquare" << QString()
                                << QStringList(
                                       {"Save Square As", "Punnett square.csv", "CSV files (*.csv);;All files (*)"})
                                << kSquareCsv;
    }
    void saveWritesTheChosenFileOnly()
    {
        QFETCH(QString, action);
        QFETCH(QString, typed);
        QFETCH(QStringList, asked);
        QFETCH(QByteArray, content);
        if (!typed.isEmpty()) {
            auto* memo = Control<QPlainTextEdit>(*window_, "mmResult");
            memo->setFocus();
            memo->moveCursor(QTextCursor::End);
            memo->insertPlainText(typed);  // as pasted: the test keyboard has no accents
        }
        // The square row uses this .txt name too, so the chosen name must be kept as it is, with
        // no .csv added.
        answer_ = folder_.filePath(QStringLiteral("out.txt"));
        Write(answer_, "old content\n");  // replaced in one piece
        Control<QAction>(*window_, action)->trigger();
        QCOMPARE(asked_, asked);
        QCOMPARE(messages_, QStringList());
        QCOMPARE(ReadAll(answer_), content);
        QCOMPARE(Entries(folder_.path()), QStringList({"out.txt"}));
    }

    void cancelledSaveWritesNothing()
    {
        // An empty name is how the hook reports a cancelled dialog.
        answer_.clear();
        Control<QAction>(*window_, "actSaveReport")->trigger();
        Control<QAction>(*window_, "actSaveSquare")->trigger();
        // Two dialogs, each recording a caption, a suggested name and a filter: 2 x 3 = 6.
        QCOMPARE(asked_.size(), 6);
        QCOMPARE(messages_, QStringList());
        QVERIFY(Entries(folder_.path()).isEmpty());
    }

    void failedSaveLeavesTheOldFileAndSaysWhy_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("oldFile");
        QTest::addColumn<QString>("what");
        // The file itself may exist, but no temporary file beside it can.
        const QString longest(250, QLatin1Char('r'));
        // At 250 characters the name fits the usual 255-byte limit but leaves just five bytes for
        // anything a temporary name adds.
        QTest::newRow("report, no room for a temporary name") << "actSaveReport" << longest << true << "The report";
        QTest::newRow("square, no room for a temporary name") << "actSaveSquare" << longest << true << "The square";
        QTest::newRow("report, missing folder") << "actSaveReport"
                                                << "no/such/folder.txt" << false << "The report";
        QTest::newRow("square, name is a folder") << "actSaveSquare"
                                                  << "sub" << false << "The square";
    }
    void failedSaveLeavesTheOldFileAndSaysWhy()
    {
        QFETCH(QString, action);
        QFETCH(QString, name);
        QFETCH(bool, oldFile);
        QFETCH(QString, what);
        answer_ = folder_.filePath(name);
        if (oldFile) {
            Write(answer_, "old content\n");
        }
        // The folder must exist before the listing below, or it would look like something the save
        // left behind.
        if (name == QLatin1String("sub")) {
            QVERIFY(QDir(folder_.path()).mkdir(name));
        }
        const QStringList before = Entries(folder_.path());

        Control<QAction>(*window_, action)->trigger();
        QCOMPARE(messages_.size(), 1);
        // Only the start is compared, since the system's reason differs from row to row.
        const QString prefix = QStringLiteral("warning: %1 could not be saved to %2:\n").arg(what, answer_);
        QVERIFY2(messages_.first().startsWith(prefix), qPrintable(messages_.first()));
        QVERIFY2(messages_.first().size() > prefix.size(), "the reason is given");
        QCOMPARE(Entries(folder_.path()), before);  // no temporary file left
        if (oldFile) {
            QCOMPARE(ReadAll(answer_), QByteArray("old content\n"));
        }
        QVERIFY(window_->isVisible());
    }

    // A full disk: the old file must stay byte for byte, and the message give
    // the system's reason. A small payload only fills Qt's buffer and fails
    // when flushed; a large one fails in the write itself.
    void saveOntoAFullDiskKeepsTheOldFile_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("large");
        QTest::addColumn<QString>("what");
        QTest::newRow("report, small") << "actSaveReport" << false << "The report";
        QTest::newRow("report, large") << "actSaveReport" << true << "The report";
        QTest::newRow("square, small") << "actSaveSquare" << false << "The square";
        QTest::newRow("square, large") << "actSaveSquare" << true << "The square";
    }
    void saveOntoAFullDiskKeepsTheOldFile()
    {
        QFETCH(QString, action);
        QFETCH(bool, large);
        QFETCH(QString, what);
        clutchcast::testing::TSmallFilesystem disk;  // unmounted however the test ends
        if (!disk.Mounted()) {
            QSKIP(qPrintable(QString::fromStdString(disk.Problem())));
        }
        if (large) {
            // Clear must come first: init has already ticked cbHetFemale1, and a second click
            // would untick it.
            ClickButton(*window_, "btnClear");
            ClickBoxes(*window_, kLargeCross);
            // Six het genes give 3^6 = 729 genotypes, one report line each; the check confirms the
            // text really passes 16384 characters.
            QVERIFY(Control<QPlainTextEdit>(*window_, "mmResult")->toPlainText().size() > 16 * 1024);
        }
        const QString folder = QString::fromStdString(disk.Path());
        answer_ = folder + QStringLiteral("/old.csv");
        const QByteArray old(63, 'o');
        // Written before Fill, while there is still room for it.
        Write(answer_, old);
        QVERIFY2(disk.Fill(), disk.Problem().c_str());
        // Listed after Fill, so anything that filling adds is in both listings.
        const QStringList before = Entries(folder);

        Control<QAction>(*window_, action)->trigger();
        QCOMPARE(
            messages_,
            QStringList(
                QStringLiteral("warning: %1 could not be saved to %2:\nNo space left on device").arg(what, answer_)));
        QCOMPARE(ReadAll(answer_), old);
        QCOMPARE(Entries(folder), before);  // no temporary file left
    }

private:
    QTemporaryDir folder_;
    std::unique_ptr<TfrmMain> window_;
    // Read by the file name hook at the moment of the save, so a test sets it before triggering
    // the action.
    QString answer_;
    QStringList asked_;
    QStringList messages_;
};

// Supplies a main that creates the QApplication, which the widgets and the clipboard need.
QTEST_MAIN(TestSaveAndCopy)
#include "tst_save_and_copy.moc"
