#pragma once
// Test fixture for the first program's forms: fresh settings, every form created as the
// program creates them, a scripted host answering and recording every message and file
// dialog, and a folder for test files. The forms are deleted after each test.
//
//   TEST_F(KorvanFixture, Something) {
//       host.messageAnswers.enqueue(platform::IDCANCEL);
//       frmBelmar->SpeedBtnClick(frmBelmar->btnFileOpen);
//       EXPECT_EQ(host.messages.size(), 1);
//   }
//
// FormShow opens the serial port: point the port at a test device first
// (testsupport::mapComPort, support/Pty.h), so no test ever touches a real serial port.

#include "Forms.h"
#include "Main.h"
#include "platform/ScriptedHost.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using testsupport::ClearSettings;
using testsupport::ReadFile;
using testsupport::WriteFile;

class KorvanFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ClearSettings());
        CreateForms();
    }
    void TearDown() override { DestroyForms(); }

    // A path in this test's own folder.
    QString FilePath(const QString& name) const { return files.filePath(name); }

    platform::ScriptedHost host;
    QTemporaryDir files;
};
