// OK of the averaging window: the name of each blend, the files written and
// every way the run stops.
#include "AveragingSandbox.h"

#include "foundation/TarnixStringsExtra.h"

#include <QRegularExpression>

namespace {

using namespace PresetLineAveraging;
using PresetFixtures::Lines;

// Clicks OK in the averaging window and checks the names offered, the messages shown and the files
// left in a temporary folder. A test writes presets, opens the window on them, queues its answers
// and only then clicks, because the prompts and boxes open inside that click and take the queued
// answers in order. For a blend the order is name prompt, note on removed characters or replace
// question where one applies, then any error messages. The sandbox records names and alerts in
// lists that grow until cleared, so looping tests clear those they compare. Answers left over at
// the end fail the test.
class AveragingFlowTest : public AveragingSandbox
{
protected:
    // Two presets A (all corrections 10) and B (all 21) of the kind, and the
    // window open on them with A first and B second.
    std::unique_ptr<AverageDialog> OpenOnPair(qint64 kind)
    {
        // Writing both presets on each call lets a looping test start from the original A and B
        // even after a case has removed one. Other files in the folder stay, so a test must clear
        // its own blends where they would matter. The presets have to exist before the window
        // opens, since it lists the folder then.
        WritePreset(kind, QStringLiteral("A"), 10);
        WritePreset(kind, QStringLiteral("B"), 21);
        auto window = Open(kind);
        EXPECT_TRUE(window->OKButton()->isEnabled());
        return window;
    }

    // The value of the first hue correction of a Lightroom or Camera Raw file.
    static QByteArray FirstHueValue(const QByteArray& bytes)
    {
        for (const QByteArray& line : Lines(bytes)) {
            if (line.contains("HueAdjustment")) {
                // The equals sign is looked for first because the Lightroom form is an assignment,
                // while the Camera Raw form has its value after the tag's closing bracket. A line
                // ending in "= 18," gives "18," here, and one with ">18<" gives "18<" and whatever
                // follows; the loop below cuts both to 18.
                const QByteArray digits = line.mid(line.indexOf(line.contains('=') ? '=' : '>') + 1).trimmed();
                qsizetype end = 0;
                while (end < digits.size() && (digits[end] == '-' || (digits[end] >= '0' && digits[end] <= '9')))
                    ++end;
                return digits.left(end);
            }
        }
        // With no hue line the result is empty, so a comparison with an expected number fails
        // instead of reading out of range.
        return {};
    }
};

// With A at 10 and B at 21, low takes a quarter of A: 2.5 + 15.75 = 18.25, stored as 18. Med is
// the plain mean, 15.5, stored as 16, and hi takes three quarters of A: 7.5 + 5.25 = 12.75, stored
// as 13. The inputs are chosen so that none of the three is whole, which makes truncation show up
// in med and hi.
TEST_F(AveragingFlowTest, OkWritesTheThreeBlendsUnderTheOfferedNames)
{
    const struct
    {
        qint64 kind;
        const char* values[3]; // low, med, hi; empty for Phocus
    } cases[] = {
        {kLightroom, {"18", "16", "13"}},
        {kCameraRaw, {"18", "16", "13"}},
        {kPhocus, {"", "", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind);
        // The list lives as long as the fixture, so without this the second kind would be compared
        // against six names.
        offered.clear();
        auto window = OpenOnPair(c.kind);
        AcceptPrompt();
        AcceptPrompt();
        AcceptPrompt();
        window->OKButton()->click();

        EXPECT_EQ(offered, (QStringList{QStringLiteral("A_avg_low"), QStringLiteral("A_avg_med"),
                                        QStringLiteral("A_avg_hi")}));
        EXPECT_FALSE(window->isVisible());
        // Closing by way of a finished run must not read as a cancel, although the window is
        // hidden in both cases.
        EXPECT_FALSE(window->DidCancel());
        EXPECT_TRUE(alerts.isEmpty()) << alerts.join(u'|').toStdString();

        const char* const suffixes[] = {"low", "med", "hi"};
        for (int w = 0; w < 3; ++w) {
            SCOPED_TRACE(suffixes[w]);
            const QByteArray bytes =
                ReadFile(PathIn(c.kind, QStringLiteral("A_avg_") + QLatin1String(suffixes[w]) + ExtensionOf(c.kind)));
            ASSERT_FALSE(bytes.isEmpty());
            EXPECT_EQ(Lines(bytes).size(), LineCount(c.kind)) << "the blend can itself be listed again";
            if (c.kind != kPhocus) {
                EXPECT_EQ(FirstHueValue(bytes), QByteArray(c.values[w]));
            }
        }
    }
}

TEST_F(AveragingFlowTest, TheLightroomBlendIsNamedAfterTheAnswer)
{
    auto window = OpenOnPair(kLightroom);
    AnswerPrompt(QStringLiteral("Warm Mix"));
    // Cancelling the second prompt ends the run after one blend, which is all this test looks at.
    AnswerPrompt(std::nullopt);
    window->OKButton()->click();
    const QList<QByteArray> lines = Lines(ReadFile(PathIn(kLightroom, QStringLiteral("Warm Mix.lrtemplate"))));
    // This must stop the test on a mismatch, since the lines below are read by fixed index.
    ASSERT_EQ(lines.size(), 60);
    EXPECT_EQ(lines[2], "\tinternalName = \"Warm Mix\",");
    EXPECT_EQ(lines[3], "\ttitle = \"Warm Mix\",");
    EXPECT_NE(lines[1], Lines(ReadFile(PathIn(kLightroom, QStringLiteral("A.lrtemplate")))).at(1))
        << "a new identifier";
}

TEST_F(AveragingFlowTest, TheRunStopsAtTheFirstPresetTheUserDoesNotName)
{
    const struct
    {
        const char* name;
        // A slot left out of the initializer is an empty optional, the same as Cancel. An optional
        // holding an empty string is different: OK is pressed with nothing typed. Both must end
        // the run.
        std::optional<QString> answers[2]; // the answer that stops is the last
        QStringList written;
    } cases[] = {
        {"first prompt cancelled", {std::nullopt}, {}},
        {"second prompt cancelled", {QStringLiteral("One"), std::nullopt}, {QStringLiteral("One.xmp")}},
        {"second answer empty", {QStringLiteral("One"), QString()}, {QStringLiteral("One.xmp")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The second and third cases both write One.xmp. If it were left over, the third would
        // meet a replace question that has no answer queued.
        QDir(Folder(kCameraRaw)).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(Folder(kCameraRaw)));
        auto window = OpenOnPair(kCameraRaw);
        int prompts = 0;
        // Only the answers up to and including the stopping one are queued. That makes the two
        // counts after the click meaningful: nothing pending means the run got that far, and as
        // many offers as prompts means it went no further.
        for (const auto& answer : c.answers) {
            AnswerPrompt(answer);
            ++prompts;
            if (!answer || answer->isEmpty())
                break;
        }
        window->OKButton()->click();
        EXPECT_EQ(ModalAnswers::Pending(), 0);
        EXPECT_EQ(offered.size(), prompts) << "no later name is asked for";
        offered.clear();
        QStringList expected = c.written;
        expected << QStringLiteral("A.xmp") << QStringLiteral("B.xmp");
        // The folder listing comes back sorted by name, so the expected list has to be sorted too
        // before the two can be equal.
        expected.sort();
        EXPECT_EQ(FilesIn(kCameraRaw), expected);
        EXPECT_FALSE(window->isVisible());
        EXPECT_FALSE(window->DidCancel());
        EXPECT_TRUE(alerts.isEmpty());
    }
}

TEST_F(AveragingFlowTest, TheAnswerBecomesAFileNameOfTheKind)
{
    const struct
    {
        const char* answer;
        const char* file;
        bool cleaned;
    } cases[] = {
        {"Mix", "Mix.xmp", false},
        {"Mix.XMP", "Mix.XMP", false},
        {"Mix.xmp.bak", "Mix.xmp.bak.xmp", false},
        {"a/b:c", "abc.xmp", true},
        // Nothing but illegal characters leaves the bare extension.
        {"/:", ".xmp", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        alerts.clear();
        auto window = OpenOnPair(kCameraRaw);
        AnswerPrompt(QString::fromUtf8(c.answer));
        // The note appears between the first prompt and the second, so its answer must be queued
        // between theirs.
        if (c.cleaned)
            AnswerAlert();
        AnswerPrompt(std::nullopt);
        window->OKButton()->click();
        EXPECT_TRUE(QFileInfo(PathIn(kCameraRaw, QString::fromUtf8(c.file))).isFile());
        const QStringList notes{QStringLiteral("Illegal characters in your file name have been removed.")};
        // Comparing the whole list also shows that no replace question or error came up.
        EXPECT_EQ(alerts, c.cleaned ? notes : QStringList{});
        // On a file system that ignores case, a Mix.xmp left here would be the same file as
        // Mix.XMP in the next case and would raise the replace question.
        QFile::remove(PathIn(kCameraRaw, QString::fromUtf8(c.file)));
    }
}

TEST_F(AveragingFlowTest, ALongProposalIsOfferedCutAndStillGetsItsExtension)
{
    // The name and its suffix _avg_low come to 78 characters, of which 64 are offered, so the
    // suffix is lost as well. The extension is not part of that limit: the file name ends up 64 +
    // 11 = 75 characters long.
    const QString longName(70, u'n');
    WritePreset(kLightroom, longName, 10);
    WritePreset(kLightroom, QStringLiteral("z"), 21);
    auto window = Open(kLightroom);
    AcceptPrompt();
    AnswerPrompt(std::nullopt);
    window->OKButton()->click();
    ASSERT_EQ(offered.size(), 2);
    EXPECT_EQ(offered[0], longName.left(64));
    EXPECT_TRUE(QFileInfo(PathIn(kLightroom, longName.left(64) + QStringLiteral(".lrtemplate"))).isFile());
}

TEST_F(AveragingFlowTest, AnExistingFileIsReplacedOnlyWhenTheUserConfirms)
{
    const QString target = PathIn(kLightroom, QStringLiteral("A_avg_low.lrtemplate"));
    for (const bool confirm : {false, true}) {
        SCOPED_TRACE(confirm ? "confirmed" : "declined");
        alerts.clear();
        WriteFile(target, "old contents\n");
        auto window = OpenOnPair(kLightroom);
        AcceptPrompt();
        // The argument means press Cancel, hence the negation. Declining ends the whole run
        // instead of asking for another name, which is why the second prompt gets an answer only
        // in the confirmed pass.
        AnswerAlert(!confirm);
        if (confirm)
            AnswerPrompt(std::nullopt);
        window->OKButton()->click();

        ASSERT_EQ(alerts.size(), 1);
        EXPECT_EQ(alerts[0], QStringLiteral("A file named \"A_avg_low.lrtemplate\" already exists at this location. "
                                            "You will replace it if you continue. Do you still wish to use this file "
                                            "name?"));
        if (confirm) {
            EXPECT_EQ(Lines(ReadFile(target)).size(), 60);
        } else {
            EXPECT_EQ(ReadFile(target), "old contents\n");
        }
    }
}

TEST_F(AveragingFlowTest, ABlendMayTakeTheNameOfAPresetItIsMadeFrom)
{
    auto window = OpenOnPair(kLightroom);
    AnswerPrompt(QStringLiteral("B"));
    AnswerAlert(false); // yes, replace B
    AnswerPrompt(std::nullopt);
    window->OKButton()->click();
    ASSERT_EQ(alerts.size(), 1);
    // The blend is made from B as it was: 0.25 x 10 + 0.75 x 21.
    EXPECT_EQ(FirstHueValue(ReadFile(PathIn(kLightroom, QStringLiteral("B.lrtemplate")))), "18");
}

// The code tells which input was missing: -1 for the first preset, -2 for the second.
TEST_F(AveragingFlowTest, APresetGoneSinceTheListingIsReported)
{
    const struct
    {
        const char* removed;
        const char* message;
    } cases[] = {
        {"A.xml", "Unexpected error -1 while averaging files!"},
        {"B.xml", "Unexpected error -2 while averaging files!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.removed);
        alerts.clear();
        auto window = OpenOnPair(kPhocus);
        // The file has to go after the window has listed it and before OK. The prompt still comes
        // first, so the loss is noticed only when the blend is made.
        ASSERT_TRUE(QFile::remove(PathIn(kPhocus, QString::fromLatin1(c.removed))));
        AcceptPrompt();
        AnswerAlert();
        window->OKButton()->click();
        EXPECT_EQ(alerts, QStringList{QString::fromLatin1(c.message)});
        EXPECT_FALSE(QFileInfo::exists(PathIn(kPhocus, QStringLiteral("A_avg_low.xml"))));
        // A run that fails closes the window but does not count as cancelled.
        EXPECT_FALSE(window->DidCancel());
        EXPECT_FALSE(window->isVisible());
    }
}

TEST_F(AveragingFlowTest, PresetsThatDisagreeWriteNothing)
{
    WritePreset(kLightroom, QStringLiteral("A"), 10);
    // Same length, another tone curve.
    QList<QByteArray> other = Lines(PresetFixtures::Preset(kLightroom, 21));
    // Only the content of one line changes, so the line count stays right and OK remains enabled.
    // The disagreement can then come to light only during the run.
    other[43] = "\t\t\t\t99,";
    WriteFile(PathIn(kLightroom, QStringLiteral("B.lrtemplate")), PresetFixtures::Joined(other));
    const QString target = PathIn(kLightroom, QStringLiteral("A_avg_low.lrtemplate"));
    WriteFile(target, "earlier blend\n");

    auto window = Open(kLightroom);
    ASSERT_TRUE(window->OKButton()->isEnabled());
    AcceptPrompt();
    // The replace question comes before the presets are compared, so the user has already agreed
    // to lose the old file when the blend fails. The last check in this test relies on that order.
    AnswerAlert(false); // replace
    AnswerAlert();      // the presets disagree
    AnswerAlert();      // the run's error code
    window->OKButton()->click();

    ASSERT_EQ(alerts.size(), 3);
    EXPECT_EQ(alerts[1], TarnixStringsExtra::kErrReadingPreset());
    EXPECT_EQ(alerts[2], QStringLiteral("Unexpected error -1 while averaging files!"));
    EXPECT_EQ(ReadFile(target), "earlier blend\n") << "a failed blend leaves the file it would replace";
}

TEST_F(AveragingFlowTest, ANumberNoPresetHoldsIsRefusedWithTheReadingError)
{
    WritePreset(kCameraRaw, QStringLiteral("A"), 10);
    QList<QByteArray> other = Lines(PresetFixtures::Preset(kCameraRaw, 11));
    // The number is far beyond the 64-bit limit of about 9.2 x 10^18, so it cannot be converted.
    // The line itself stays in place and the file keeps its line count, which lets the window
    // accept it.
    other[5] = QString::fromUtf8(other[5])
                   .replace(QRegularExpression(QStringLiteral(">-?[0-9]+<")), QStringLiteral(">99999999999999999999999<"))
                   .toUtf8();
    WriteFile(PathIn(kCameraRaw, QStringLiteral("B.xmp")), PresetFixtures::Joined(other));

    auto window = Open(kCameraRaw);
    ASSERT_TRUE(window->OKButton()->isEnabled());
    AcceptPrompt();
    AnswerAlert(); // the preset cannot be read
    AnswerAlert(); // the run's error code
    window->OKButton()->click();

    ASSERT_EQ(alerts.size(), 2);
    EXPECT_EQ(alerts[0], TarnixStringsExtra::kErrReadingPreset());
    // The listing includes hidden files, so neither an empty blend nor a hidden temporary one may
    // remain.
    EXPECT_EQ(FilesIn(kCameraRaw), (QStringList{QStringLiteral("A.xmp"), QStringLiteral("B.xmp")}));
}

TEST_F(AveragingFlowTest, AFileThatCannotBeWrittenIsNamedAndKeptAsItWas)
{
    // A folder holds the name the blend would take.
    const QString blocked = PathIn(kCameraRaw, QStringLiteral("A_avg_low.xmp"));
    ASSERT_TRUE(QDir().mkpath(blocked));
    // A folder with something in it cannot be swapped out by a rename or a plain folder removal,
    // and the file inside shows afterwards whether the folder was touched.
    WriteFile(QDir(blocked).filePath(QStringLiteral("inside.txt")), "keep\n");

    auto window = OpenOnPair(kCameraRaw);
    AcceptPrompt();
    // A folder of that name counts as existing too, so the replace question comes before the
    // attempt to write.
    AnswerAlert(false); // replace
    AnswerAlert();      // cannot be written
    AnswerAlert();      // the run's error code
    window->OKButton()->click();

    ASSERT_EQ(alerts.size(), 3);
    EXPECT_TRUE(alerts[1].startsWith(QStringLiteral("The averaged preset could not be saved as \"") + blocked +
                                     QLatin1Char('"')))
        << alerts[1].toStdString();
    EXPECT_EQ(alerts[2], QStringLiteral("Unexpected error -9 while averaging files!"));
    EXPECT_EQ(ReadFile(QDir(blocked).filePath(QStringLiteral("inside.txt"))), "keep\n");
    EXPECT_EQ(FilesIn(kCameraRaw), (QStringList{QStringLiteral("A.xmp"), QStringLiteral("B.xmp")}))
        << "no partial file is left behind";
}

TEST_F(AveragingFlowTest, AQuitWhileAQuestionIsOpenWritesNothingMore)
{
    // The quit ends the question's modal run without an answer, as the
    // framework's quit does; the question then reads as not cancelled.
    const struct
    {
        const char* name;
        const char* answer;
        bool targetExists;
    } cases[] = {
        {"during the replace question", "A_avg_low", true},
        {"during the note on illegal characters", "New/Mix", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(Folder(kLightroom)).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(Folder(kLightroom)));
        // One application object serves both cases, so the quit of the first must not carry over
        // into the second.
        app.fQuitting = false;
        const QString existing = PathIn(kLightroom, QStringLiteral("A_avg_low.lrtemplate"));
        if (c.targetExists)
            WriteFile(existing, "the user's preset\n");
        auto window = OpenOnPair(kLightroom);
        // Taken after the presets and any existing target are in place, so a file added by the run
        // would show as a difference.
        const QStringList before = FilesIn(kLightroom);

        AnswerPrompt(QString::fromLatin1(c.answer));
        // Hiding the box presses neither button. As that reads as not cancelled, the replace
        // question looks like a yes, and the run has to look at the quit itself before it writes.
        ModalAnswers::Push([this](QDialog* d) {
            app.DoQuit();
            d->hide();
        });
        // Not used once the run has stopped; keeps a faulty run from waiting
        // for a user at the next name prompt.
        AnswerPrompt(std::nullopt);
        window->OKButton()->click();

        // The one answer left is the spare prompt answer queued above. It must be cleared here
        // because the sandbox expects an empty queue at the end of the test.
        EXPECT_EQ(ModalAnswers::Pending(), 1) << "no later preset is asked for";
        ModalAnswers::Clear();
        EXPECT_EQ(FilesIn(kLightroom), before) << "nothing is written once the application quits";
        if (c.targetExists) {
            EXPECT_EQ(ReadFile(existing), "the user's preset\n");
        }
        EXPECT_FALSE(window->isVisible());
    }
}

TEST_F(AveragingFlowTest, TheWholeRunThroughTheModalSeam)
{
    auto window = OpenOnPair(kPhocus);
    // The first answer goes to the averaging window itself, since ShowModal is the first modal
    // run. Its click on OK then opens the name prompts inside that run, and they take the next two
    // answers.
    ModalAnswers::Push([](QDialog* d) { qobject_cast<AverageDialog*>(d)->OKButton()->click(); });
    AcceptPrompt();
    AnswerPrompt(std::nullopt);
    window->ShowModal();
    window->close();
    EXPECT_FALSE(window->DidCancel());
    EXPECT_TRUE(QFileInfo(PathIn(kPhocus, QStringLiteral("A_avg_low.xml"))).isFile());
    EXPECT_EQ(quits, 0);
}

} // namespace
