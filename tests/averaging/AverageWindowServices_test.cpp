// The averaging window on nothing but WindowServices: the kind and folder it
// opens on, the names it asks for and the identifiers it writes come from the
// application object.
#include "support/FakeAppServices.h"
#include "support/FakeWindowServices.h"
#include "support/PresetFixtures.h"
#include "averaging/AverageDialog.h"
#include "foundation/CheckerStrings.h"
#include "foundation/Globals.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(AverageWindowServices, TheWindowAveragesInTheKindsFolderUnderTheNamesTheApplicationGives)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const auto& [name, value] : {std::pair{"A", 10}, std::pair{"B", 30}}) {
        QFile file(QDir(dir.path()).filePath(QString::fromLatin1(name) + QStringLiteral(".lrtemplate")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(PresetFixtures::Preset(PresetLineAveraging::kLightroom, value));
    }
    FakeAppServices services;
    FakeWindowServices app;
    app.averageType = PresetLineAveraging::kLightroom;
    app.fLRFilePath = Globals::AbsolutePathRS(dir.path());
    app.fACRFilePath = QStringLiteral("Linux:elsewhere:");
    // One name, then the second prompt is cancelled: one preset is written.
    app.promptAnswers = {QStringLiteral("Mix")};

    AverageDialog window;
    EXPECT_EQ(window.Folder1(), QDir(dir.path()).absolutePath());
    ASSERT_EQ(window.File1Popup()->count(), 2);
    ASSERT_TRUE(window.OKButton()->isEnabled());
    window.OKButton()->click();

    EXPECT_EQ(app.prompts, QStringList({CheckerStrings::k11AverageToPrompt(), CheckerStrings::k11AverageToPrompt()}));
    EXPECT_TRUE(app.alerts.isEmpty()) << app.alerts.join(u'\n').toStdString();
    QFile written(QDir(dir.path()).filePath(QStringLiteral("Mix.lrtemplate")));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().contains(app.GetUUID().toUtf8()));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 3);
    EXPECT_TRUE(services.handled.empty());
}

} // namespace
