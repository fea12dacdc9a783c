#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <functional>
#include <memory>
#include <optional>

#include "platform/host/FilePanelBrowser.h"
#include "platform/host/FilePanelWindow.h"
#include "platform/host/QtPanels.h"
#include "platform/sim/SimMac.h"
#include "KeyedWindow.h"
#include "QtTestApp.h"

using namespace tamsel;

namespace {

using Entry = host::FilePanelBrowser::Entry;
using Kind = host::FilePanelBrowser::Kind;

// A simulated Mac with applications in both application folders, a utility, a text file and
// the usual folders of the home.
struct PanelMac {
    sim::SimMac mac;

    PanelMac() {
        for (const char* path : {"/Applications/Safari.app", "/Applications/Zed.app", "/System/Applications/Calculator.app",
                                 "/System/Applications/Utilities/Terminal.app"})
            mac.files.addBundle({path, {{"CFBundleIdentifier", platform::PropertyValue(std::string("org.example.app"))}}});
        mac.files.createDirectory("/Applications/Utilities");
        mac.files.writeAtomically("/Applications/read me.txt", "");
        for (const char* folder : {"Desktop", "Documents"}) mac.files.createDirectory("/Users/tester/" + std::string(folder));
    }
};

// Answers the panel that opens next with `answer`, on the panel itself, once it is key.
[[nodiscard]] auto whenThePanelOpens(std::function<void(host::FilePanelWindow&)> answer) {
    const auto shown = [] { return dynamic_cast<host::FilePanelWindow*>(QApplication::activeModalWidget()); };
    return std::make_unique<test::ScriptedUser>(std::vector<test::ScriptedUser::Step>{
        {[shown] { return shown() && QApplication::activeWindow() == shown(); },
         [shown, answer = std::move(answer)] { answer(*shown()); }}});
}

void select(host::FilePanelWindow& panel, const std::vector<std::string>& names) {
    for (int row = 0; row < panel.items()->count(); ++row)
        for (const auto& name : names)
            if (panel.items()->item(row)->text().toStdString() == name) panel.items()->item(row)->setSelected(true);
}

}  // namespace

// The panel browses the simulated Mac's files: "/Applications" shows the system's applications
// beside the user's, by the names the Finder shows, with their own paths; in a panel for
// applications only they can be chosen, a folder is opened, anything else is dimmed.
TEST(FilePanelBrowser, ListsTheSimulatedMacsApplicationsWithWhatMayBeChosen) {
    PanelMac m;
    platform::OpenPanelOptions options;
    options.allowedContentTypes = {platform::ContentType::application};
    const host::FilePanelBrowser apps(m.mac.files, host::FilePanelBrowser::opening(options));
    EXPECT_EQ(apps.entries("/Applications"),
              (std::vector<Entry>{{"/System/Applications/Calculator.app", "Calculator", Kind::application, true},
                                  {"/Applications/read me.txt", "read me.txt", Kind::file, false},
                                  {"/Applications/Safari.app", "Safari", Kind::application, true},
                                  {"/Applications/Utilities", "Utilities", Kind::folder, false},
                                  {"/Applications/Zed.app", "Zed", Kind::application, true}}));
    EXPECT_EQ(apps.entries("/Applications/Utilities"),
              (std::vector<Entry>{{"/System/Applications/Utilities/Terminal.app", "Terminal", Kind::application, true}}));
    EXPECT_TRUE(apps.entries("/Nowhere").empty());

    // Files and folders alike, as the jump list's pins take them.
    platform::OpenPanelOptions any;
    any.canChooseDirectories = true;
    const host::FilePanelBrowser everything(m.mac.files, host::FilePanelBrowser::opening(any));
    for (const Entry& entry : everything.entries("/Applications")) EXPECT_TRUE(entry.choosable) << entry.path;

    EXPECT_EQ(apps.places(), (std::vector<host::FilePanelBrowser::Place>{{"Applications", "/Applications"},
                                                                         {"Desktop", "/Users/tester/Desktop"},
                                                                         {"Documents", "/Users/tester/Documents"},
                                                                         {"tester", "/Users/tester"}}));
    EXPECT_EQ(apps.startFolder("/Applications"), "/Applications");
    EXPECT_EQ(apps.startFolder("/Missing"), "/Users/tester/Documents");
    EXPECT_EQ(apps.startFolder(std::nullopt), "/Users/tester/Documents");
    EXPECT_EQ(host::FilePanelBrowser::ancestors("/Users/tester/Documents/"),
              (std::vector<std::string>{"/Users/tester/Documents", "/Users/tester", "/Users"}));
}

// A plain-text save panel saves a text file in the folder shown, and only under one file name.
TEST(FilePanelBrowser, ASavePanelSavesUnderOneNameWithItsTypesExtension) {
    PanelMac m;
    platform::SavePanelOptions options;
    options.allowedContentTypes = {platform::ContentType::plainText};
    const host::FilePanelBrowser browser(m.mac.files, host::FilePanelBrowser::saving(options));
    const struct {
        const char* name;
        std::optional<std::string> path;
    } cases[] = {{"Tamsel-diagnostics.txt", "/Users/tester/Documents/Tamsel-diagnostics.txt"},
                 {"report", "/Users/tester/Documents/report.txt"},
                 {"Notes.TXT", "/Users/tester/Documents/Notes.TXT"},
                 {"", std::nullopt},
                 {"..", std::nullopt},
                 {"../../etc/passwd", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(browser.savePath("/Users/tester/Documents", c.name), c.path) << c.name;
    for (const Entry& entry : browser.entries("/Applications")) EXPECT_FALSE(entry.choosable) << entry.path;
}

// "Add Apps…": the open panel opens on the simulated main display at "/Applications" and hands
// back the simulated paths chosen, in the panel's order; cancelled, nothing.
TEST(QtPanels, TheOpenPanelShowsTheSimulatedMacsApplicationsOnItsMainDisplay) {
    qtTestApp();
    PanelMac m;
    host::QtPanels panels(m.mac.loop, m.mac.files, &m.mac.screens, &m.mac.appearance);
    platform::OpenPanelOptions options;
    options.allowsMultipleSelection = true;
    options.allowedContentTypes = {platform::ContentType::application};
    options.directory = "/Applications";

    QRect frame;
    std::vector<std::string> shown;
    bool fileSelectable = true;
    auto user = whenThePanelOpens([&](host::FilePanelWindow& panel) {
        frame = panel.geometry();
        for (int row = 0; row < panel.items()->count(); ++row) shown.push_back(panel.items()->item(row)->text().toStdString());
        fileSelectable = panel.items()->item(1)->flags() & Qt::ItemIsSelectable;
        EXPECT_FALSE(panel.confirmButton()->isEnabled()) << "nothing chosen yet";
        select(panel, {"Zed", "Calculator"});
        EXPECT_EQ(panel.confirmButton()->text(), "Open");
        panel.confirmButton()->click();
    });
    const auto chosen = panels.runOpenPanel(options);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, (std::vector<std::string>{"/System/Applications/Calculator.app", "/Applications/Zed.app"}));
    EXPECT_EQ(shown, (std::vector<std::string>{"Calculator", "read me.txt", "Safari", "Utilities", "Zed"}));
    EXPECT_FALSE(fileSelectable);
    const Rect main = m.mac.screens.screens().front().frame;
    EXPECT_TRUE(QRect(0, 0, int(main.width()), int(main.height())).contains(frame)) << "on the main display";
    EXPECT_NEAR(frame.center().x(), main.midX(), 1);

    // The confirm button on a folder opens it; Cancel ends the panel without an answer.
    std::string opened;
    user = whenThePanelOpens([&](host::FilePanelWindow& panel) {
        select(panel, {"Utilities"});
        panel.confirmButton()->click();
        opened = panel.folder();
        panel.cancelButton()->click();
    });
    EXPECT_EQ(panels.runOpenPanel(options), std::nullopt);
    EXPECT_EQ(opened, "/Applications/Utilities");
}

// The window that had the keys before a panel showed has them back once it is answered, with its
// focus where it was, whether the panel was confirmed or cancelled.
TEST(QtPanels, TheKeyWindowGetsTheKeysBackWhenThePanelIsAnswered) {
    qtTestApp();
    PanelMac m;
    host::QtPanels panels(m.mac.loop, m.mac.files, &m.mac.screens, &m.mac.appearance);
    platform::OpenPanelOptions options;
    options.directory = "/Applications";
    for (const bool confirmed : {true, false}) {
        SCOPED_TRACE(confirmed ? "confirmed" : "cancelled");
        test::KeyedWindow keyed;
        QWidget& window = keyed.window;
        ASSERT_TRUE(keyed.becomesKey());

        // The panel has the keys before it is answered.
        const auto user = whenThePanelOpens([&](host::FilePanelWindow& panel) {
            if (confirmed) {
                select(panel, {"Safari"});
                panel.confirmButton()->click();
            } else {
                panel.cancelButton()->click();
            }
        });
        EXPECT_EQ(panels.runOpenPanel(options).has_value(), confirmed);
        EXPECT_TRUE(user->done());
        EXPECT_TRUE(test::pumpUntil([&] { return QApplication::activeWindow() == &window; }));
        EXPECT_EQ(QApplication::focusWidget(), keyed.second);
    }
}

// The diagnostics export: the save panel starts in Documents with the suggested name, and asks
// before it replaces a file that is there.
TEST(QtPanels, TheSavePanelSavesInTheSimulatedMacsFoldersAndAsksBeforeReplacing) {
    qtTestApp();
    PanelMac m;
    host::QtPanels panels(m.mac.loop, m.mac.files, &m.mac.screens, &m.mac.appearance, &m.mac.alerts);
    platform::SavePanelOptions options;
    options.suggestedName = "Tamsel-diagnostics.txt";
    options.allowedContentTypes = {platform::ContentType::plainText};

    auto user = whenThePanelOpens([](host::FilePanelWindow& panel) {
        EXPECT_EQ(panel.folderMenu()->currentText(), "Documents");
        EXPECT_EQ(panel.nameField()->text(), "Tamsel-diagnostics.txt");
        panel.confirmButton()->click();
    });
    EXPECT_EQ(panels.runSavePanel(options), "/Users/tester/Documents/Tamsel-diagnostics.txt");
    EXPECT_TRUE(m.mac.alerts.shown.empty()) << "nothing to replace";

    m.mac.files.writeAtomically("/Users/tester/Documents/Tamsel-diagnostics.txt", "old");
    m.mac.alerts.answer(0);  // Cancel: the panel stays
    m.mac.alerts.answer(1);  // Replace
    bool stayed = false;
    user = whenThePanelOpens([&](host::FilePanelWindow& panel) {
        panel.confirmButton()->click();
        stayed = panel.isVisible();
        panel.confirmButton()->click();
    });
    EXPECT_EQ(panels.runSavePanel(options), "/Users/tester/Documents/Tamsel-diagnostics.txt");
    EXPECT_TRUE(stayed);
    ASSERT_EQ(m.mac.alerts.shown.size(), 2u);
    EXPECT_EQ(m.mac.alerts.shown[0].messageText, "“Tamsel-diagnostics.txt” already exists. Do you want to replace it?");
}
