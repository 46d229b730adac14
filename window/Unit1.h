#pragma once

#include "toolkit/BackgroundImage.h"
#include "toolkit/ColorEdit.h"
#include "toolkit/DateTimePicker.h"
#include "toolkit/FontComboBox.h"
#include "toolkit/GroupBox.h"
#include "toolkit/HotButton.h"
#include "toolkit/Label.h"
#include "toolkit/LineEdit.h"
#include "toolkit/SecondTimer.h"
#include "toolkit/Spinner.h"

#include <QLabel>
#include <QWidget>

#include "core/ProfileFile.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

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

    BackgroundImage* Image1;
    Label* Label1;
    Label* Label2;
    Label* Label14;

    GroupBox* GroupBox1;
    GroupBox* GroupBox2;
    QLabel* Label3;
    LineEdit* Edit1;
    QLabel* Label4;
    Spinner* RzSpinner1;
    QLabel* Label6;
    ColorEdit* RzColorEdit1;
    QLabel* Label5;
    FontComboBox* RzFontComboBox1;
    QLabel* Label12;
    Spinner* RzSpinner3;

    GroupBox* GroupBox3;
    QLabel* Label8;
    Spinner* RzSpinner2;
    QLabel* Label10;
    ColorEdit* RzColorEdit2;
    QLabel* Label9;
    FontComboBox* RzFontComboBox2;
    QLabel* Label13;
    Spinner* RzSpinner4;

    GroupBox* GroupBox4;
    QLabel* Label7;
    LineEdit* Edit2;
    QLabel* Label11;
    DateTimePicker* DateTimePicker1;
    DateTimePicker* DateTimePicker2;

    HotButton* RzButton1;
    HotButton* RzButton2;

    SecondTimer* Timer1;

    void FormCreate();
    void FormShow();
    void FormResize();
    void FormKeyPress(char& key);
    void Action1Execute();
    void Action2Execute();
    void Timer1Timer();
    void Label2DblClick();
    void RzSpinner3Changing(Spinner& sender, int newValue, bool& allowChange);
    void RzSpinner4Changing(Spinner& sender, int newValue, bool& allowChange);
    void RzButton1Click();
    void RzButton2Click();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createLabels();
    void createPanel();
    void createTitleGroup();
    void createCountdownGroup();
    void createOtherGroup();
    void createButtons();
    void setPanelTabOrder();
    void fillScreen();
    void tick();
    void reportTickError(const std::string& message);
    bool isOnScreen() const;
    void loadEditor(std::string_view key, const std::function<void()>& load);
    ProfileFile::Values editorValues() const;
    ProfileFile::Values valuesToSave() const;

    bool tickReportOpen = false;
    std::optional<std::string> waitingTickReport;
    // The keys whose editors have not received their stored value, with what the editor held then:
    // as long as it still holds that, the save leaves the key in the file as it is.
    std::map<std::string, std::string, std::less<>> unloadedEditors;
};
