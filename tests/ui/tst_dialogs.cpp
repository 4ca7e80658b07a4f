// The About and Disclaimer dialogs: opened modally from the main window,
// closed by OK or the close box, freed, and without effect on the window.

#include <QApplication>
#include <QDesktopServices>
#include <QImage>
#include <QMessageBox>
#include <QTimer>

#include <functional>

#include "ui/about_form.h"
#include "ui/disclaimer_form.h"
#include "ui/odds_form.h"
#include "window_driver.h"

using namespace clutchcast::ui;
using namespace window_driver;

// Stands in for the desktop's mail program.
class TMailCatcher : public QObject {
    Q_OBJECT
public:
    // One entry per delivered URL, in order of arrival. The tests share one catcher, so a test
    // that compares this list empties it first.
    QList<QUrl> opened;
public slots:
    // Has to stay a slot named "open": setUrlHandler is given the method as a string and finds it
    // at run time through the meta-object, so a rename here compiles and then catches nothing.
    void open(const QUrl& url) { opened << url; }
};

// Opening a modal dialog blocks the click that opened it until the dialog closes. The tests that
// go through the main window therefore arm a zero timer first and do their checks and the closing
// inside its callback.
class TestDialogs : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        look::InstallFontSubstitutes();
        // QFAIL returns from the lambda alone. The running test is marked as failed but continues
        // after the call that reported the error.
        SetErrorReporter([](const QString& message) { QFAIL(qPrintable(message)); });
        QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &catcher_, "open");
    }
    // The handler table belongs to the application and holds a pointer to catcher_, so the entry
    // is removed while the catcher still exists.
    void cleanupTestCase() { QDesktopServices::unsetUrlHandler(QStringLiteral("mailto")); }

    void dialogOpensModallyAndLeavesTheWindowAlone_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("caption");
        // The OK buttons have different object names, btnOK on one form and Button1 on the other,
        // so the name is part of the row.
        QTest::addColumn<QString>("okButton");
        QTest::addColumn<bool>("byCloseBox");
        QTest::newRow("About, OK") << "btnAbout"
                                   << "frmAbout"
                                   << "About"
                                   << "btnOK" << false;
        QTest::newRow("About, close box") << "btnAbout"
                                          << "frmAbout"
                                          << "About"
                                          << "btnOK" << true;
        QTest::newRow("Disclaimer, OK") << "btnDisclaimer"
                                        << "frmDisclaimer"
                                        << "Disclaimer"
                                        << "Button1" << false;
        QTest::newRow("Disclaimer, close box") << "btnDisclaimer"
                                               << "frmDisclaimer"
                                               << "Disclaimer"
                                               << "Button1" << true;
    }
    // Takes a snapshot of the window, lets the timer inspect and close the dialog while
    // ClickButton is blocked, then compares the window with the snapshot.
    void dialogOpensModallyAndLeavesTheWindowAlone()
    {
        QFETCH(QString, button);
        QFETCH(QString, form);
        QFETCH(QString, caption);
        QFETCH(QString, okButton);
        QFETCH(bool, byCloseBox);

        TfrmMain window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Puts the window in a state that differs from a fresh one: report, ticks and count would
        // all show it if a dialog reset or recalculated anything.
        ClickBoxes(window, {"cbFemale10", "cbHetMale3"});
        const QStringList report = MemoLines(window);
        const QStringList ticked = TickedBoxes(window);
        const int calculations = window.CalculationCount();

        // Proof that the callback met a dialog. Without it the test could pass with no dialog
        // opened, since the checks inside the lambda would not have run.
        bool seen = false;
        // Drives the dialog once its modal loop runs.
        QTimer driver;
        // One shot is enough, and a repeating timer would run the checks again with no dialog left
        // to find.
        driver.setSingleShot(true);
        QObject::connect(&driver, &QTimer::timeout, &window, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog != nullptr);
            seen = true;
            QCOMPARE(dialog->objectName(), form);
            QCOMPARE(dialog->windowTitle(), caption);
            QCOMPARE(dialog->parentWidget(), &window);  // owned by the main form
            QVERIFY(dialog->isModal());
            QVERIFY(!dialog->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))->isEnabled());
            if (byCloseBox) {
                // close() sends the same close event as the title bar's close box, so this path
                // does not touch the OK button.
                dialog->close();
            } else {
                QTest::mouseClick(dialog->findChild<QPushButton*>(okButton), Qt::LeftButton);
            }
        });
        // Has to come before the click. The timeout waits for an event loop, and the next one to
        // run is the dialog's own, inside ClickButton.
        driver.start(0);
        ClickButton(window, button);
        QVERIFY(seen);
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        QVERIFY(window.findChildren<QDialog*>().isEmpty());  // freed once closed
        // An equal count shows that no calculation ran at all, which an unchanged report alone
        // would not prove.
        QCOMPARE(window.CalculationCount(), calculations);
        QCOMPARE(MemoLines(window), report);
        QCOMPARE(TickedBoxes(window), ticked);
    }

    void aboutShowsNameTextAndContact()
    {
        QWidget owner;
        // Declared after its parent, so it is destroyed first and removes itself from the owner's
        // children. In the other order the owner would delete an object on the stack.
        TfrmAbout about(&owner);
        QCOMPARE(about.findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("Clutchcast v1.3"));
        QCOMPARE(about.findChild<QLabel*>(QStringLiteral("Label2"))->text(), ContactAddress());
        const QStringList lines = about.findChild<TMemo*>(QStringLiteral("Memo1"))->Lines();
        QCOMPARE(lines.size(), 7);
        // Three of the seven lines are blank, which leaves four with text. QString() equals an
        // empty line in this comparison.
        QCOMPARE(lines.count(QString()), 3);
        QVERIFY(lines.first().contains(QStringLiteral("version 1.3")));
    }

    void disclaimerHoldsItsTenLines()
    {
        QWidget owner;
        TfrmDisclaimer disclaimer(&owner);
        const QStringList lines = disclaimer.findChild<TMemo*>(QStringLiteral("Memo1"))->Lines();
        QCOMPARE(lines, DisclaimerText());
        QCOMPARE(lines.size(), 10);
        // The comparison with DisclaimerText() would follow a change of that text without
        // complaint, so the literals pin the first, fourth and last lines. The space at the end of
        // the first one is part of the text.
        QCOMPARE(lines.at(0),
                 QStringLiteral("This program is made for my personal use of predicting offspring in possible "
                                "pairing of "));
        QCOMPARE(lines.at(3), QString());
        QCOMPARE(lines.at(9), QStringLiteral("you will find that the predictions made with program are pretty close "
                                             "to the actual result."));
    }

    void contactLinkOpensAMailAndTheDialogStays()
    {
        QWidget owner;
        TfrmAbout about(&owner);
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        auto* link = about.findChild<QLabel*>(QStringLiteral("Label2"));
        QCOMPARE(link->cursor().shape(), Qt::ArrowCursor);
        QTest::mouseMove(link, QPoint(5, 5));
        // Polled, because the cursor changes after the pointer's move has been delivered through
        // the event loop.
        QTRY_COMPARE(link->cursor().shape(), Qt::PointingHandCursor);

        catcher_.opened.clear();
        QTest::mouseClick(link, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        // Compares the whole list, so a second mail opened by the same click would fail as well.
        QCOMPARE(catcher_.opened, QList<QUrl>({QUrl(QStringLiteral("mailto:") + ContactAddress())}));
        QVERIFY(about.isVisible());
    }

    void contactWithoutAMailProgramOffersTheAddress()
    {
        // No handler and no desktop to open the link with.
        QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
        QStringList messages;
        // The lambda holds a reference to the local list, so it must be uninstalled before this
        // function ends. A failed comparison in it returns before the text is stored, and the size
        // check below then fails too.
        SetMessageShower([&messages](QWidget* parent, TMessageKind kind, const QString& text) {
            QCOMPARE(parent->objectName(), QStringLiteral("frmAbout"));
            QCOMPARE(kind, TMessageKind::Information);
            messages << text;
        });
        QWidget owner;
        TfrmAbout about(&owner);
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        QTest::mouseClick(about.findChild<QLabel*>(QStringLiteral("Label2")), Qt::LeftButton, Qt::NoModifier,
                          QPoint(5, 5));
        // Both hooks are put back before the results are checked, because a failing check returns
        // at once. An empty shower brings back the real message box that
        // theMessageLetsTheAddressBeSelected reads.
        SetMessageShower({});
        QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &catcher_, "open");
        QCOMPARE(messages.size(), 1);
        // The address must stand alone on the last line, where it can be picked out and copied.
        QVERIFY2(messages.first().endsWith(QStringLiteral("\n") + ContactAddress()), qPrintable(messages.first()));
        QVERIFY(about.isVisible());
    }

    void theMessageLetsTheAddressBeSelected()
    {
        // The real message box, read and then closed by its own Enter key.
        bool seen = false;
        bool selectable = false;
        QString text;
        QString title;
        bool icon = false;
        QTimer driver;
        driver.setSingleShot(true);
        // Copies what it reads into locals and leaves the checks until ShowMessage has returned. A
        // check failing in here would return before the Enter key and leave the box open.
        QObject::connect(&driver, &QTimer::timeout, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr) {
                return;
            }
            seen = true;
            // This is the object name Qt gives the text label inside a QMessageBox. If it is not
            // found, selectable stays false and the test fails.
            if (const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
                selectable = label->textInteractionFlags().testFlag(Qt::TextSelectableByMouse);
                text = label->text();
            }
            title = box->windowTitle();
            icon = !box->windowIcon().isNull();
            QTest::keyClick(box, Qt::Key_Return);
        });
        driver.start(0);
        QWidget owner;
        ShowMessage(&owner, TMessageKind::Information, QStringLiteral("Write to:\n") + ContactAddress());
        QVERIFY(seen);
        QVERIFY(selectable);
        QVERIFY(text.contains(ContactAddress()));
        QCOMPARE(title, QStringLiteral("Clutchcast"));
        QVERIFY(icon);
    }

    void enterClosesADialog_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("okButton");
        QTest::addColumn<bool>("onTheButton");
        QTest::newRow("About, focus on OK") << "btnAbout"
                                            << "btnOK" << true;
        QTest::newRow("About, focus elsewhere") << "btnAbout"
                                                << "btnOK" << false;
        QTest::newRow("Disclaimer, focus on OK") << "btnDisclaimer"
                                                 << "Button1" << true;
        QTest::newRow("Disclaimer, focus elsewhere") << "btnDisclaimer"
                                                     << "Button1" << false;
    }
    void enterClosesADialog()
    {
        QFETCH(QString, button);
        QFETCH(QString, okButton);
        QFETCH(bool, onTheButton);
        TfrmMain window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        bool seen = false;
        QTimer driver;
        driver.setSingleShot(true);
        QObject::connect(&driver, &QTimer::timeout, &window, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog != nullptr);
            seen = true;
            auto* ok = dialog->findChild<QPushButton*>(okButton);
            QVERIFY(ok->isDefault());
            // With focus on OK the button handles Enter itself; sent to the dialog, the key
            // reaches OK through its role as default button. The cast gives both branches of the
            // conditional one type.
            QTest::keyClick(onTheButton ? static_cast<QWidget*>(ok) : dialog, Qt::Key_Return);
        });
        driver.start(0);
        ClickButton(window, button);
        QVERIFY(seen);
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        QVERIFY(window.findChildren<QDialog*>().isEmpty());
    }

    void everyWindowCarriesTheIcon()
    {
        TfrmMain window;
        TfrmAbout about(&window);
        TfrmDisclaimer disclaimer(&window);
        TfrmOdds odds(&window, ".");
        // The casts give the list a single element type, since the four forms are of different
        // classes.
        for (const QWidget* form : {static_cast<QWidget*>(&window), static_cast<QWidget*>(&about),
                                    static_cast<QWidget*>(&disclaimer), static_cast<QWidget*>(&odds)}) {
            QVERIFY2(!form->windowIcon().isNull(), qPrintable(form->objectName()));
            // Drawn, not only named: the SVG plugin renders it.
            const QImage image = form->windowIcon().pixmap(32, 32).toImage();
            QVERIFY2(!image.isNull(), qPrintable(form->objectName()));
            // The middle pixel of the 32 by 32 image must not be fully transparent, as it would be
            // if nothing had been drawn.
            QVERIFY2(image.pixelColor(16, 16).alpha() > 0, qPrintable(form->objectName()));
        }
    }

    void mailtoUrlKeepsTheAddressWhole_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("encoded");
        QTest::newRow("plain") << "keeper@example.org"
                               << "mailto:keeper@example.org";
        QTest::newRow("plus") << "keeper+corns@example.org"
                              << "mailto:keeper+corns@example.org";
        // Text that would mean something to a shell or a URL parser stays data.
        QTest::newRow("query") << "a@b.org?subject=x"
                               << "mailto:a@b.org%3Fsubject=x";
        QTest::newRow("shell") << "a@b.org; rm -rf ~"
                               << "mailto:a@b.org;%20rm%20-rf%20~";
    }
    void mailtoUrlKeepsTheAddressWhole()
    {
        QFETCH(QString, address);
        QFETCH(QString, encoded);
        const QUrl url = MailtoUrl(address);
        QCOMPARE(url.scheme(), QStringLiteral("mailto"));
        // path() returns the decoded text, so the address must come back unchanged, while the
        // encoded form below shows "?" as %3F and a space as %20. An unescaped "?" would start a
        // query and cut the address short.
        QCOMPARE(url.path(), address);
        QCOMPARE(QString::fromLatin1(url.toEncoded()), encoded);
    }

private:
    // A member, so that it outlives the single tests and can be registered again after one of them
    // has removed the handler.
    TMailCatcher catcher_;
};

// Builds the QApplication and runs the private slots in order of declaration. The moc include is
// needed because classes with Q_OBJECT are defined in this source file.
QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
