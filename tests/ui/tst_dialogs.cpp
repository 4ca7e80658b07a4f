// The About and Disclaimer dialogs: opened modally from the main window,
// closed by OK or the close box, freed, and without effect on the window.

#include <QApplication>
#include <QDesktopServices>
#include <QTimer>

#include <functional>

#include "ui/about_form.h"
#include "ui/disclaimer_form.h"
#include "window_driver.h"

using namespace clutchcast::ui;
using namespace window_driver;

// Stands in for the desktop's mail program.
class TMailCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

class TestDialogs : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        look::InstallFontSubstitutes();
        SetErrorReporter([](const QString& message) { QFAIL(qPrintable(message)); });
        QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &catcher_, "open");
    }
    void cleanupTestCase() { QDesktopServices::unsetUrlHandler(QStringLiteral("mailto")); }

    void dialogOpensModallyAndLeavesTheWindowAlone_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("okButton");
        QTest::addColumn<bool>("byCloseBox");
        QTest::newRow("About, OK") << "btnAbout" << "frmAbout" << "About" << "btnOK" << false;
        QTest::newRow("About, close box") << "btnAbout" << "frmAbout" << "About" << "btnOK" << true;
        QTest::newRow("Disclaimer, OK") << "btnDisclaimer" << "frmDisclaimer" << "Disclaimer" << "Button1" << false;
        QTest::newRow("Disclaimer, close box")
            << "btnDisclaimer" << "frmDisclaimer" << "Disclaimer" << "Button1" << true;
    }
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
        ClickBoxes(window, {"cbFemale10", "cbHetMale3"});
        const QStringList report = MemoLines(window);
        const QStringList ticked = TickedBoxes(window);
        const int calculations = window.CalculationCount();

        bool seen = false;
        // Drives the dialog once its modal loop runs.
        QTimer driver;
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
                dialog->close();
            } else {
                QTest::mouseClick(dialog->findChild<QPushButton*>(okButton), Qt::LeftButton);
            }
        });
        driver.start(0);
        ClickButton(window, button);
        QVERIFY(seen);
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        QVERIFY(window.findChildren<QDialog*>().isEmpty());  // freed once closed
        QCOMPARE(window.CalculationCount(), calculations);
        QCOMPARE(MemoLines(window), report);
        QCOMPARE(TickedBoxes(window), ticked);
    }

    void aboutShowsNameTextAndContact()
    {
        QWidget owner;
        TfrmAbout about(&owner);
        QCOMPARE(about.findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("Clutchcast v1.3"));
        QCOMPARE(about.findChild<QLabel*>(QStringLiteral("Label2"))->text(), ContactAddress());
        const QStringList lines = about.findChild<TMemo*>(QStringLiteral("Memo1"))->Lines();
        QCOMPARE(lines.size(), 7);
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
        QTRY_COMPARE(link->cursor().shape(), Qt::PointingHandCursor);

        catcher_.opened.clear();
        QTest::mouseClick(link, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QCOMPARE(catcher_.opened, QList<QUrl>({QUrl(QStringLiteral("mailto:") + ContactAddress())}));
        QVERIFY(about.isVisible());
    }

    void mailtoUrlKeepsTheAddressWhole_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("encoded");
        QTest::newRow("plain") << "keeper@example.org" << "mailto:keeper@example.org";
        QTest::newRow("plus") << "keeper+corns@example.org" << "mailto:keeper+corns@example.org";
        // Text that would mean something to a shell or a URL parser stays data.
        QTest::newRow("query") << "a@b.org?subject=x" << "mailto:a@b.org%3Fsubject=x";
        QTest::newRow("shell") << "a@b.org; rm -rf ~" << "mailto:a@b.org;%20rm%20-rf%20~";
    }
    void mailtoUrlKeepsTheAddressWhole()
    {
        QFETCH(QString, address);
        QFETCH(QString, encoded);
        const QUrl url = MailtoUrl(address);
        QCOMPARE(url.scheme(), QStringLiteral("mailto"));
        QCOMPARE(url.path(), address);
        QCOMPARE(QString::fromLatin1(url.toEncoded()), encoded);
    }

private:
    TMailCatcher catcher_;
};

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
