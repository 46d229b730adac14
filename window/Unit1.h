#pragma once

#include "toolkit/image/BackgroundImage.h"
#include "toolkit/dialogs/ReportGate.h"
#include "toolkit/widgets/ColorEdit.h"
#include "toolkit/widgets/DateTimePicker.h"
#include "toolkit/widgets/DisplayMenu.h"
#include "toolkit/widgets/FontComboBox.h"
#include "toolkit/widgets/FloatingGroupBox.h"
#include "toolkit/widgets/GroupBox.h"
#include "toolkit/widgets/HotButton.h"
#include "toolkit/widgets/Label.h"
#include "toolkit/widgets/LineEdit.h"
#include "toolkit/widgets/PanelEditors.h"
#include "toolkit/system/FontPages.h"
#include "toolkit/system/NetworkTime.h"
#include "toolkit/system/PointerHider.h"
#include "toolkit/settings/SettingsFollower.h"
#include "toolkit/kernel/SecondTimer.h"
#include "toolkit/widgets/Spinner.h"

#include <QCheckBox>
#include <QLabel>
#include <QWidget>

#include "core/countdown/EndMomentReader.h"
#include "core/settings/ProfileFile.h"
#include "core/settings/SaveResult.h"
#include "core/settings/Settings.h"
#include "core/settings/SettingsKeys.h"

#include <optional>
#include <string>

// The end date and end time as stored, and the end text with its line breaks, kept by FormShow
// for the tick.
extern std::string EndDateText;
extern std::string EndTimeText;
extern std::string EndTitleText;

// The one window: the background picture, the title and the countdown over it, and the settings
// panel, hidden until the title is double-clicked.
class TForm1 : public QWidget {
public:
    explicit TForm1(QWidget* parent = nullptr);

    BackgroundImage* Image1; // the background picture, stretched over the whole window
    Label* Label1;           // hidden: during a tick it carries the remaining seconds as text
    Label* Label2;           // the title; a double-click opens the settings panel
    Label* Label14;          // the countdown, or the end text once the moment has passed
    Label* Label18;          // under the countdown, while the computer's clock is plainly wrong

    FloatingGroupBox* GroupBox1 = nullptr; // the settings panel, made at the title's first double-click

    // The title's settings; the captions Label3 to Label6 and Label12 name the editors beside them.
    GroupBox* GroupBox2 = nullptr;
    QLabel* Label3 = nullptr;
    LineEdit* Edit1 = nullptr; // title text
    QLabel* Label4 = nullptr;
    Spinner* RzSpinner1 = nullptr; // title size
    QLabel* Label6 = nullptr;
    ColorEdit* RzColorEdit1 = nullptr; // title color
    QLabel* Label5 = nullptr;
    FontComboBox* RzFontComboBox1 = nullptr; // title face
    QLabel* Label12 = nullptr;
    Spinner* RzSpinner3 = nullptr; // title top, moving the title as it changes

    // The countdown's settings, with their captions Label8 to Label10 and Label13.
    GroupBox* GroupBox3 = nullptr;
    QLabel* Label8 = nullptr;
    Spinner* RzSpinner2 = nullptr; // countdown size
    QLabel* Label10 = nullptr;
    ColorEdit* RzColorEdit2 = nullptr; // countdown color
    QLabel* Label9 = nullptr;
    FontComboBox* RzFontComboBox2 = nullptr; // countdown face
    QLabel* Label13 = nullptr;
    Spinner* RzSpinner4 = nullptr; // countdown top, moving the countdown as it changes

    // The end text and the end moment, with their captions Label7 and Label11.
    GroupBox* GroupBox4 = nullptr;
    QLabel* Label7 = nullptr;
    LineEdit* Edit2 = nullptr; // end text
    QLabel* Label11 = nullptr;
    DateTimePicker* DateTimePicker1 = nullptr; // end date
    DateTimePicker* DateTimePicker2 = nullptr; // end time of day
    QLabel* Label15 = nullptr;                 // which background picture shows, and why the school's does not
    QLabel* Label16 = nullptr;                 // where the settings shown come from, and why not the shared folder
    QLabel* Label17 = nullptr;                 // which time the countdown counts by
    QCheckBox* CheckBox1 = nullptr;            // 开机自动运行: the program starts at login (Windows)

    HotButton* RzButton1 = nullptr; // 保存设置: saves every editor, and the display shows what it saved
    HotButton* RzButton2 = nullptr; // 取消 | 关闭设置: hides the panel, the labels and their tops as it found them

    SecondTimer* Timer1; // runs Timer1Timer once a second

    // 设置(S)… and 退出(X) on the picture and the labels, and from the Menu key or Shift+F10: as the
    // title's double-click and as Esc. The pointer hides over the still display, never over the
    // open panel.
    DisplayMenu* PopupMenu1;

    void FormCreate();            // once the controls exist
    void FormShow();              // before the window is first seen: loads the settings
    void FormResize();            // each change of size: applies the looks again
    void FormKeyPress(char& key); // Esc asks whether to quit
    void Action1Execute();        // applies the two labels' sizes, colors, faces and tops
    void Action2Execute();        // puts the title on screen and fills the panel's editors
    void Timer1Timer();           // the tick: the countdown text, or the end text
    void Label2DblClick();        // opens the panel where it covers neither label
    void RzSpinner3Changing(Spinner& sender, int newValue, bool& allowChange); // previews the title top
    void RzSpinner4Changing(Spinner& sender, int newValue, bool& allowChange); // previews the countdown top
    void RzButton1Click();
    void RzButton2Click();
    void FollowSettings(const Settings& settings); // the settings in use changed while it runs
    // Builds the settings panel, hidden, with the settings in use in its editors: once, at the first
    // opening or before.
    void preparePanel();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void createLabels();
    void createPanel();
    bool panelIsOpen() const { return GroupBox1 && GroupBox1->isVisible(); }
    void connectTopPreviews();
    void loadEditors(const Settings& settings, std::size_t loadable);
    void previewLoadedTops(const Settings& settings, std::size_t loadable);
    void createTitleGroup();
    void createCountdownGroup();
    void createOtherGroup();
    void createButtons();
    void createMenu();
    void setPanelTabOrder();
    void undoTopPreviews();
    void showPictureInUse();
    void showSettingsSource();
    void showTimeSource();
    void showClockDoubt();
    std::optional<std::string> clockWarning() const;
    void followTimeServer();
    void loadAutostart();
    void keepAutostart();
    void setAutostart(bool on);
    std::string heldAutostart() const;
    std::optional<bool> autostartToSave() const;
    const Settings& storedSettings() const { return *loadedSettings; }
    void createFollower();
    void keepEndMoment();
    void saved(const SaveResult& result);
    void tick();
    std::string tickErrorText();
    void centreLabels();
    void applyClockLineLooks();
    ProfileFile::Values valuesToSave() const;
    std::optional<std::string> endMomentRefusal() const;

    std::optional<Settings> loadedSettings; // from the window's making on
    // The tops as the panel found them when it opened, put back by a cancel: the labels' own, which
    // may lie beyond the spinners' range, and the spinners'.
    struct Tops {
        int title = 0;
        int countdown = 0;
        int titleSpinner = 0;
        int countdownSpinner = 0;
    };
    Tops topsWhenOpened;
    ReportGate* tickReports;     // the tick's reports, one at a time
    ReportGate* settingsReports; // those of the local file edited by hand, one at a time
    EndMomentReader endMoments;
    SettingsFollower* follower;
    NetworkTime* networkTime;
    std::optional<Settings> followedWhileOpen; // applied when the panel closes
    FontPages fontPages;
    std::optional<PanelEditors> panelEditors; // from the panel's making on
};
