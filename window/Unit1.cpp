#include "window/Unit1.h"

#include "core/time/Clock.h"
#include "core/text/Codepage936.h"
#include "core/text/ConvertError.h"
#include "core/countdown/Countdown.h"
#include "core/time/DateTimeFormat.h"
#include "core/text/IntegerText.h"
#include "core/settings/Settings.h"
#include "core/settings/SettingsAdvice.h"
#include "core/settings/SettingsFile.h"
#include "core/settings/SettingsKeys.h"
#include "core/text/Text.h"
#include "toolkit/application/Application.h"
#include "toolkit/widgets/ColorValue.h"
#include "toolkit/image/ImageIconEngine.h"
#include "toolkit/kernel/Logging.h"
#include "toolkit/dialogs/MessageDialog.h"
#include "toolkit/dialogs/ReportGate.h"
#include "toolkit/system/Autostart.h"
#include "toolkit/system/ScreenFiller.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>

#include <algorithm>
#include <utility>

std::string EndDateText;
std::string EndTimeText;
std::string EndTitleText;

namespace keys = settingskeys;

namespace {

constexpr std::size_t maxFaceBytes = 31;

QLabel* panelLabel(const char* caption, QRect geometry, QWidget* parent)
{
    auto* label = new QLabel(QString::fromUtf8(caption), parent);
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(geometry);
    return label;
}

// Each control carries its name, by which the table of the keys finds a key's editor.
template <typename Control>
Control* placed(const char* name, Control* control, QRect geometry)
{
    control->setObjectName(QLatin1String(name));
    control->setGeometry(geometry);
    return control;
}

LineEdit* edit(const char* name, QRect geometry, QWidget* parent)
{
    auto* line = placed(name, new LineEdit(parent), geometry);
    return line;
}

Spinner* spinner(const char* name, QRect geometry, QWidget* parent)
{
    auto* spin = placed(name, new Spinner(parent), geometry);
    spin->setIncrement(5);
    return spin;
}

// Runs `steps` so that the first failure among them silently drops the rest of them, and only
// those: what ran before it stays. Where a handler only brings the display up to date, how far
// each such block reaches decides what a broken setting leaves as it was, and tests rely on it.
template <typename Steps>
void dropRestOnFailure(Steps&& steps) noexcept
{
    try {
        steps();
    } catch (...) {}
}

// An empty face leaves the label's face as it is; a longer one takes effect in its first 31 bytes.
void applyFontName(Label& label, const std::string& name)
{
    if (!name.empty())
        label.setFontName(codepage936::cutUtf8(name, maxFaceBytes));
}

// The settings the program ships, built in, for a file that cannot be read or made.
std::string shippedSettings()
{
    QFile shipped(QStringLiteral(":/opt.ini"));
    shipped.open(QIODevice::ReadOnly);
    const QByteArray bytes = shipped.readAll();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// What a tick's report is about: one end moment's report is not shown again until a tick works.
std::string endMomentOf(const std::string& date, const std::string& time)
{
    return date + ' ' + time;
}

// A long file or folder name may not fit the line: its tooltip holds it whole.
void setLine(QLabel& label, const std::string& text)
{
    const QString line = QString::fromStdString(text);
    label.setText(line);
    label.setToolTip(line);
}

// The screen as the status page shows it: its pixels, and the scale.
std::string screenText(QSize size, qreal scale)
{
    return std::to_string(qRound(size.width() * scale)) + "×" + std::to_string(qRound(size.height() * scale)) + "，" +
        std::to_string(qRound(scale * 100)) + "%";
}

// A plain box with the application title as caption.
void inform(const std::string& text)
{
    messagedialog::inform(Application::title(), text);
}

} // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setWindowTitle(QStringLiteral("Ombrik倒计时"));
    setWindowIcon(QIcon(new ImageIconEngine(QStringLiteral(":/icon.png"))));
    QPalette cream = palette();
    cream.setColor(QPalette::Window, colorvalue::toQColor(15793151, Qt::white));
    setPalette(cream);
    QFont windowFont(QStringLiteral("MS Sans Serif"));
    windowFont.setPixelSize(11);
    setFont(windowFont);
    // The window takes the keys while no control holds the focus, but no click or Tab gives it the
    // focus: a click on the title, the picture or a caption leaves it in the editor it is in.
    setFocusPolicy(Qt::NoFocus);

    Image1 = new BackgroundImage({":/background.jpg"}, this);
    createLabels();
    Image1->keepRowsBehind(Label14);
    Image1->onPictureInUseChanged = [this] { showPictureInUse(); };
    createMenu();
    new PointerHider(this, [this] { return panelIsOpen() || messagedialog::isOpen(); });
    Timer1 = new SecondTimer(this);
    Timer1->onTimer = [this] { tick(); };
    tickReports = new ReportGate(
        this, [](const std::string& text) { messagedialog::reportError(Application::title(), text); });
    settingsReports = new ReportGate(this, [](const std::string& text) { inform(text); });
    networkTime = new NetworkTime(this);
    networkTime->setObjectName(QStringLiteral("networkTime"));
    networkTime->onChanged = [this] { showTimeSource(); };
    createFollower();
    followTimeServer();

    new ScreenFiller(this);
    Image1->prepare(size());
    FormCreate();
}

void TForm1::createLabels()
{
    Label1 = new Label(this);
    Label1->hide();

    Label2 = new Label(this);
    Label2->setFontName("微软雅黑");
    Label2->setFontSize(100);
    Label2->setFontBold(true);
    Label2->setFontColor(65535);
    Label2->setLeft(40);
    Label2->setTop(56);
    Label2->onDblClick = [this] { Label2DblClick(); };

    Label14 = new Label(this);
    Label14->setLeft(208);
    Label14->setTop(384);

    Label18 = new Label(this);
    Label18->hide();
    // A countdown drawn large over the title, or the clock's line, leaves the title's
    // double-click, and the menu, to what lies beneath.
    Label14->setAttribute(Qt::WA_TransparentForMouseEvents);
    Label18->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TForm1::createMenu()
{
    PopupMenu1 = new DisplayMenu(this);
    PopupMenu1->addItem(QStringLiteral("设置(&S)…"), [this] { Label2DblClick(); });
    PopupMenu1->addItem(QStringLiteral("退出(&X)"), [this] {
        char key = '\x1b';
        FormKeyPress(key);
    });
    for (QWidget* area : {static_cast<QWidget*>(Image1), static_cast<QWidget*>(Label2)})
        PopupMenu1->watch(area);
    PopupMenu1->watchKeys(this);
}

// A board may never open the panel: its controls, and the code and memory they take, wait for the
// first opening.
void TForm1::preparePanel()
{
    if (GroupBox1)
        return;
    createPanel();
    panelEditors.emplace(*GroupBox1);
    loadEditors(storedSettings(), storedSettings().keysLoadable(DateTimeFormat::user()));
    // Filling the top spinners moved no label: the start's fill, made without them, already did.
    connectTopPreviews();
    showPictureInUse();
    showSettingsSource();
    showTimeSource();
}

void TForm1::createPanel()
{
    GroupBox1 = new FloatingGroupBox(QStringLiteral("设置"), this);
    // The panel takes the window's cream color, so that it reads well over any picture.
    GroupBox1->setAutoFillBackground(true);
    GroupBox1->resize(673, 295);
    GroupBox1->hide();
    GroupBox1->keepClearOf({Label14, Label2});
    createTitleGroup();
    createCountdownGroup();
    createOtherGroup();
    createButtons();
    setPanelTabOrder();
}

void TForm1::createTitleGroup()
{
    GroupBox2 = new GroupBox(
        QStringLiteral("标题设置 （也可以将标题内容清空 直接将标题文字用图片处理软件做到背景图图片上）"), GroupBox1);
    GroupBox2->setGeometry(1, 14, 671, 90);
    Label3 = panelLabel("内容： ", {16, 28, 63, 13}, GroupBox2);
    Edit1 = edit("Edit1", {52, 24, 610, 19}, GroupBox2);
    Label4 = panelLabel("大小： ", {16, 60, 63, 13}, GroupBox2);
    RzSpinner1 = spinner("RzSpinner1", {55, 56, 85, 21}, GroupBox2);
    Label6 = panelLabel("颜色： ", {153, 60, 40, 13}, GroupBox2);
    RzColorEdit1 = placed("RzColorEdit1", new ColorEdit(GroupBox2), {190, 57, 91, 19});
    Label5 = panelLabel("字体： ", {291, 60, 42, 13}, GroupBox2);
    RzFontComboBox1 = placed("RzFontComboBox1", new FontComboBox(GroupBox2), {326, 55, 145, 22});
    Label12 = panelLabel("距离顶部位置： ", {475, 60, 97, 13}, GroupBox2);
    RzSpinner3 = spinner("RzSpinner3", {576, 56, 85, 21}, GroupBox2);
}

void TForm1::createCountdownGroup()
{
    GroupBox3 = new GroupBox(QStringLiteral("倒计时设置"), GroupBox1);
    GroupBox3->setGeometry(1, 104, 671, 52);
    Label8 = panelLabel("大小： ", {16, 21, 39, 13}, GroupBox3);
    RzSpinner2 = spinner("RzSpinner2", {54, 17, 85, 21}, GroupBox3);
    Label10 = panelLabel("颜色： ", {152, 21, 38, 13}, GroupBox3);
    RzColorEdit2 = placed("RzColorEdit2", new ColorEdit(GroupBox3), {190, 18, 89, 19});
    Label9 = panelLabel("字体： ", {294, 21, 39, 13}, GroupBox3);
    RzFontComboBox2 = placed("RzFontComboBox2", new FontComboBox(GroupBox3), {328, 16, 145, 22});
    Label13 = panelLabel("距离顶部位置： ", {476, 20, 97, 13}, GroupBox3);
    RzSpinner4 = spinner("RzSpinner4", {576, 17, 85, 21}, GroupBox3);
}

void TForm1::connectTopPreviews()
{
    RzSpinner3->onChanging = [this](Spinner& sender, int newValue, bool& allowChange) {
        RzSpinner3Changing(sender, newValue, allowChange);
    };
    RzSpinner4->onChanging = [this](Spinner& sender, int newValue, bool& allowChange) {
        RzSpinner4Changing(sender, newValue, allowChange);
    };
}

void TForm1::createOtherGroup()
{
    GroupBox4 = new GroupBox(QStringLiteral("其他设置"), GroupBox1);
    GroupBox4->setGeometry(1, 156, 671, 95);
    Label7 = panelLabel("结束后显示内容： ", {16, 28, 113, 13}, GroupBox4);
    Edit2 = edit("Edit2", {144, 24, 513, 19}, GroupBox4);
    Label11 = panelLabel("结束时间： ", {16, 52, 63, 13}, GroupBox4);
    DateTimePicker1 = placed("DateTimePicker1", new DateTimePicker(DateTimePicker::Kind::Date, GroupBox4),
                             {144, 48, 97, 21});
    DateTimePicker1->setValue(datetime::encodeDate({2017, 7, 18}) + datetime::encodeTime({19, 46, 4, 0}));
    DateTimePicker2 = placed("DateTimePicker2", new DateTimePicker(DateTimePicker::Kind::Time, GroupBox4),
                             {248, 48, 97, 21});
    DateTimePicker2->setValue(datetime::encodeDate({2017, 7, 18}));
    Label15 = panelLabel("", {360, 52, 305, 13}, GroupBox4);
    Label16 = panelLabel("", {360, 66, 305, 13}, GroupBox4);
    Label17 = panelLabel("", {360, 80, 305, 13}, GroupBox4);
    CheckBox1 = placed("CheckBox1", new QCheckBox(QStringLiteral("开机自动运行"), GroupBox4), {16, 74, 200, 17});
    CheckBox1->setVisible(autostart::isAvailable());
}

void TForm1::showPictureInUse()
{
    if (!GroupBox1)
        return;
    const PictureInUse picture = Image1->pictureInUse();
    const bool shared = follower->source().isShared() && !picture.schoolFile.empty();
    setLine(*Label15, picture.panelLine() + (shared ? "（来自共享文件夹）" : ""));
}

void TForm1::showSettingsSource()
{
    if (GroupBox1)
        setLine(*Label16, follower->source().panelLine(std::chrono::system_clock::now()));
}

void TForm1::showTimeSource()
{
    const std::string line = networkTime->panelLine() + (clockWarning() ? "，本机时钟不对" : "");
    if (GroupBox1)
        setLine(*Label17, line);
    follower->setClock(line);
}

// A clock that is wrong for certain is said under the countdown, which still counts by it; the line
// goes once the clock is right.
std::optional<std::string> TForm1::clockWarning() const
{
    return networkTime->clockWarning(follower->source().sharedFileTime);
}

void TForm1::showClockDoubt()
{
    const std::optional<std::string> warning = clockWarning();
    if (warning.has_value() != Label18->isHidden() && (!warning || *warning == Label18->caption()))
        return;
    if (warning)
        Label18->setCaption(*warning);
    Label18->setVisible(warning.has_value());
    showTimeSource();
}

// The login's entry kept in line with the settings at each start; absent, it is left alone.
void TForm1::keepAutostart()
{
    if (const std::optional<bool> on = autostart::choiceIn(heldAutostart()))
        setAutostart(*on);
}

// Said once in the log where the system refuses it: the display goes on all the same.
void TForm1::setAutostart(bool on)
{
    if (autostart::isAvailable() && !autostart::apply(on))
        qCWarning(lcCountdown, "The start at login could not be set");
}

std::string TForm1::heldAutostart() const
{
    return follower->boardValueIn(storedSettings(), keys::autostart);
}

std::optional<bool> TForm1::autostartToSave() const
{
    return autostart::choiceToSave(heldAutostart(), CheckBox1->isChecked());
}

void TForm1::loadAutostart()
{
    CheckBox1->setChecked(autostart::choiceIn(heldAutostart()).value_or(false));
}

void TForm1::followTimeServer()
{
    networkTime->setServer(follower->boardValueIn(storedSettings(), keys::timeServer));
}

void TForm1::createButtons()
{
    RzButton1 = placed("RzButton1", new HotButton(QStringLiteral("保存设置"), GroupBox1), {240, 262, 75, 25});
    connect(RzButton1, &QPushButton::clicked, this, &TForm1::RzButton1Click);
    RzButton2 = placed("RzButton2", new HotButton(QStringLiteral("取消 | 关闭设置"), GroupBox1), {344, 262, 113, 25});
    connect(RzButton2, &QPushButton::clicked, this, &TForm1::RzButton2Click);
}

// In both looks groups the color editor comes before the size spinner to its left.
void TForm1::setPanelTabOrder()
{
    QWidget* const order[] = {Edit1,           RzColorEdit1,    RzSpinner1,      RzFontComboBox1, RzSpinner3,
                              RzColorEdit2,    RzSpinner2,      RzFontComboBox2, RzSpinner4,      Edit2,
                              DateTimePicker1, DateTimePicker2, CheckBox1,       RzButton1,       RzButton2};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void TForm1::showEvent(QShowEvent* event)
{
    if (event->spontaneous())
        return;
    FormShow();
}

void TForm1::resizeEvent(QResizeEvent*)
{
    Image1->setGeometry(rect());
    follower->setScreen(screenText(size(), devicePixelRatioF()));
    FormResize();
}

void TForm1::keyPressEvent(QKeyEvent* event)
{
    // Esc with the panel open cancels it, from whichever of its controls it comes, as a Windows
    // dialog's Esc does.
    if (event->key() == Qt::Key_Escape && panelIsOpen()) {
        RzButton2Click();
        return;
    }
    // Other keys reach the window's handler only while no control of the panel holds the focus.
    const QWidget* focused = QApplication::focusWidget();
    if (focused && focused != this)
        return;
    char key = event->key() == Qt::Key_Escape ? '\x1b' : event->text().toLatin1().left(1).constData()[0];
    if (key != '\0')
        FormKeyPress(key);
}

void TForm1::FormCreate()
{
    // Nothing is left to do here: Qt's backing store already draws the window off screen and
    // shows it in one piece, and labels are transparent from the start.
}

void TForm1::FormKeyPress(char& key)
{
    if (key != '\x1b')
        return;
    if (messagedialog::askYesNo(this, "程序即将关闭退出！点\"是\"退出程序，点\"否\"返回程序！", "提示"))
        Application::terminate();
}

// The settings file is read once, as the window is made: a file that cannot be read or made gives
// the shipped settings, and that is said once, by FormShow. From then on the follower hands on its
// changes.
void TForm1::createFollower()
{
    follower = new SettingsFollower(Settings::load(SettingsFile::defaultPath(), shippedSettings()), shippedSettings(),
                                    this);
    SettingsFollower::Start start = follower->start();
    loadedSettings = std::move(start.settings);
    Image1->showSchoolPictures(std::move(start.pictures));
    follower->onChanged = [this](const Settings& settings) { FollowSettings(settings); };
    follower->onUnusable = [this](const Settings& settings, const std::string& key) {
        settingsReports->report(settings.contents(), settingsadvice::badValue(settings, key));
    };
    follower->onPicturesChanged = [this](const std::vector<std::filesystem::path>& pictures) {
        Image1->showSchoolPictures(pictures);
    };
    Timer1->onEnabledChanged = [this](bool ticking) { follower->setTicking(ticking); };
    follower->onSourceChanged = [this] { showSettingsSource(); };
    showSettingsSource();
    showPictureInUse();
    showTimeSource();
}

void TForm1::FormShow()
{
    if (storedSettings().problem() != FileProblem::None)
        inform(settingsadvice::unusableFile(storedSettings()));
    Action1Execute();
    Action2Execute();
    keepEndMoment();
    keepAutostart();
    // Ticking starts only now, since a tick before this would find no end moment; and at once, so
    // that the countdown is there when the window is first seen.
    Timer1->setEnabled(true);
    tick();
}

void TForm1::keepEndMoment()
{
    dropRestOnFailure([&] {
        const Settings& settings = storedSettings();
        EndDateText = settings.read(keys::endDate);
        EndTimeText = settings.read(keys::endTime);
        EndTitleText = text::expandLineBreaks(settings.read(keys::endText));
    });
}

// The settings in use are followed as they change, so a change of size only applies them again.
void TForm1::FormResize()
{
    Action1Execute();
}

// Settings changed while the program runs, read whole and good, shown as a start shows them: the
// looks, the title and the editors, the end moment; a countdown that had ended runs again for a
// new end moment. While the panel is open they wait for it to close, so that nothing changes
// under the user's hands.
void TForm1::FollowSettings(const Settings& settings)
{
    if (panelIsOpen()) {
        followedWhileOpen = settings;
        return;
    }
    loadedSettings = settings;
    followTimeServer();
    Action2Execute();
    // After the spinners' previews, which bring the tops into their range.
    Action1Execute();
    keepEndMoment();
    if (!Timer1->isEnabled()) {
        Label14->show();
        Timer1->setEnabled(true);
    }
    tick();
    fontPages.textsChanged();
}

void TForm1::Action1Execute()
{
    dropRestOnFailure([&] {
        const Settings& settings = storedSettings();
        Label2->setTop(settings.readNumber(keys::titleTop));
        Label2->setFontColor(settings.readNumber(keys::titleColor));
        Label2->setFontSize(settings.readNumber(keys::titleSize));
        applyFontName(*Label2, settings.read(keys::titleFontName));
        Label14->setTop(settings.readNumber(keys::countdownTop));
        Label14->setFontColor(settings.readNumber(keys::countdownColor));
        Label14->setFontSize(settings.readNumber(keys::countdownSize));
        applyFontName(*Label14, settings.read(keys::countdownFontName));
        applyClockLineLooks();
    });
}

void TForm1::Action2Execute()
{
    const Settings& settings = storedSettings();
    Label2->setCaption(text::expandLineBreaks(settings.read(keys::titleText)));
    const std::size_t loadable = settings.keysLoadable(DateTimeFormat::user());
    if (GroupBox1)
        loadEditors(settings, loadable);
    else
        previewLoadedTops(settings, loadable);
    // The load stops at the first value its editor cannot take: the report names it, and the
    // tick, failing on the same end moment, does not report it again.
    constexpr std::array loadingOrder = keys::inLoadingOrder();
    if (loadable == loadingOrder.size())
        return;
    const keys::Key& refused = loadingOrder.at(loadable);
    if (keys::isEndMoment(refused))
        tickReports->markReported(endMomentOf(settings.read(keys::endDate), settings.read(keys::endTime)));
    inform(settingsadvice::badValue(settings, refused.name));
}

// The editors take the first `loadable` keys of `settings`, in loading order.
void TForm1::loadEditors(const Settings& settings, std::size_t loadable)
{
    loadAutostart();
    panelEditors->fill(settings, loadable);
}

// Without the panel, the labels still move as filling the top spinners would have them preview:
// a stored top beyond the spinners' range puts its label at the nearer bound.
void TForm1::previewLoadedTops(const Settings& settings, std::size_t loadable)
{
    for (const auto& top : {std::pair{keys::titleTop, Label2}, std::pair{keys::countdownTop, Label14}}) {
        if (static_cast<std::size_t>(keys::find(top.first)->loadingPlace) >= loadable)
            continue;
        if (const std::optional<int> shown = Spinner::changeFromStart(settings.readNumber(top.first)))
            dropRestOnFailure([&] { top.second->setTop(*shown); });
    }
}

// A tick whose end moment cannot be counted shows the countdown's placeholder, keeps both labels
// centred, and reports in words the user can act on.
void TForm1::tick()
{
    // The texts that a change of the settings or the panel brought were drawn since the last tick.
    fontPages.second(panelIsOpen());
    follower->second();
    networkTime->second();
    showClockDoubt();
    try {
        Timer1Timer();
        tickReports->clear();
    } catch (const std::exception&) {
        Label14->setCaption(countdown::placeholderText);
        centreLabels();
        tickReports->report(endMomentOf(EndDateText, EndTimeText), tickErrorText());
    }
}

std::string TForm1::tickErrorText()
{
    try {
        countdown::endMoment(EndDateText, EndTimeText);
    } catch (const ConvertError&) {
        return settingsadvice::endMomentUnreadable(storedSettings(), EndDateText, EndTimeText);
    }
    return settingsadvice::endMomentTooFar(storedSettings(), EndDateText, EndTimeText,
                                           countdown::lastCountableDate(Clock::now()));
}

void TForm1::Timer1Timer()
{
    const DateTime now = Clock::now();
    const DateTime end = endMoments.read(EndDateText, EndTimeText);
    // The count goes through the hidden label's text and back: a distance beyond the 32-bit range
    // fails there, and the tick's own report says so.
    Label1->setCaption(std::to_string(countdown::distanceInSeconds(end, now)));
    const std::int32_t seconds = integertext::toInt32(Label1->caption());
    dropRestOnFailure([&] { Label14->setCaption(countdown::countdownText(seconds)); });
    // The distance is the same on either side of the end moment, so whether the end has passed is
    // read once more from the clock.
    if (countdown::hasEnded(seconds, end)) {
        Timer1->setEnabled(false);
        Label14->hide();
        Label2->setCaption(EndTitleText);
    }
    centreLabels();
}

void TForm1::centreLabels()
{
    Label14->setLeft((width() - Label14->width()) / 2);
    Label2->setLeft((width() - Label2->width()) / 2);
    if (Label18->isHidden())
        return;
    Label18->setLeft((width() - Label18->width()) / 2);
    Label18->setTop(Label14->y() + Label14->height());
}

// The clock's line in the countdown's face and color, small enough for two lines of it to fit a
// board's width.
void TForm1::applyClockLineLooks()
{
    Label18->setFontName(Label14->fontName());
    Label18->setFontColor(Label14->fontColor());
    Label18->setFontSize(std::max(12, Label14->fontSize() / 3));
}

void TForm1::Label2DblClick()
{
    preparePanel();
    if (GroupBox1->isHidden()) {
        topsWhenOpened = {Label2->top(), Label14->top(), RzSpinner3->value(), RzSpinner4->value()};
        // How long ago the shared file was read, as of the opening.
        showSettingsSource();
    }
    dropRestOnFailure([&] {
        GroupBox1->placeClear();
        GroupBox1->show();
        GroupBox1->raise();
    });
}

void TForm1::RzSpinner3Changing(Spinner&, int newValue, bool&)
{
    dropRestOnFailure([&] { Label2->setTop(newValue); });
}

void TForm1::RzSpinner4Changing(Spinner&, int newValue, bool&)
{
    dropRestOnFailure([&] { Label14->setTop(newValue); });
}

// A stopped load leaves editors at their design values, which the save leaves out.
ProfileFile::Values TForm1::valuesToSave() const
{
    ProfileFile::Values values = panelEditors->valuesToSave();
    if (const std::optional<bool> on = autostartToSave())
        values.emplace_back(keys::autostart, *on ? "1" : "0");
    return values;
}

// Why the end moment the pickers would save cannot be, as the tick reads it from the next start
// on; nothing where it can. One the tick cannot count down to (a year typed 2207 for 2027) would
// leave the display without its countdown from then on.
std::optional<std::string> TForm1::endMomentRefusal() const
{
    const DateTimeFormat& forms = DateTimeFormat::user();
    const std::string date = forms.formatDate(DateTimePicker1->value());
    const std::string time = forms.formatTime(DateTimePicker2->value());
    const DateTime now = Clock::now();
    try {
        countdown::remainingSeconds(date, time, now);
    } catch (const ConvertError&) {
        return settingsadvice::saveTooFar(date, time, countdown::lastCountableDate(now));
    }
    return std::nullopt;
}

// A save to the shared folder is made off the window's thread, which goes on ticking: the folder
// may not answer.
void TForm1::RzButton1Click()
{
    try {
        if (const std::optional<std::string> refusal = endMomentRefusal()) {
            inform(*refusal);
            return;
        }
        RzButton1->setEnabled(false);
        follower->save(valuesToSave(), [this](const SaveResult& result) { saved(result); });
    } catch (...) {
        RzButton1->setEnabled(true);
        inform(follower->failureText(SaveResult{SaveResult::Outcome::Refused, FileProblem::Other}));
    }
}

void TForm1::saved(const SaveResult& result)
{
    RzButton1->setEnabled(true);
    if (result.outcome != SaveResult::Outcome::Saved) {
        inform(follower->failureText(result));
        return;
    }
    // The saved settings come back from the follower's next look, at once, as any change does;
    // one followed while the panel was open is older than them.
    followedWhileOpen.reset();
    if (const std::optional<bool> on = autostartToSave())
        setAutostart(*on);
    dropRestOnFailure([&] {
        GroupBox1->hide();
        setFocus();
    });
    inform("保存成功！");
}

void TForm1::undoTopPreviews()
{
    RzSpinner3->setValue(topsWhenOpened.titleSpinner);
    RzSpinner4->setValue(topsWhenOpened.countdownSpinner);
    Label2->setTop(topsWhenOpened.title);
    Label14->setTop(topsWhenOpened.countdown);
}

void TForm1::RzButton2Click()
{
    dropRestOnFailure([&] {
        undoTopPreviews();
        GroupBox1->hide();
        setFocus();
    });
    if (std::optional<Settings> followed = std::exchange(followedWhileOpen, std::nullopt))
        FollowSettings(*followed);
}
