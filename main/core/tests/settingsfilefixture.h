#pragma once

#include "main/core/settingsstore.h"
#include "testsupport/tempfolder.h"

#include <memory>

namespace velorin::testing {

// The section the program keeps its own settings in.
inline const QString kSettingsSection = QStringLiteral("Settings");

// A settings file in a folder of its own, opened as the program opens it but
// kept by the key file alone, so no desktop keyring is asked.
struct SettingsFileFixture
{
    TempFolder tmp;
    std::unique_ptr<SettingsStore> store = reopen();

    std::unique_ptr<SettingsStore> reopen() const
    {
        return std::make_unique<SettingsStore>(tmp.file(QStringLiteral("Velorin.ini")),
                                               platform::DataProtection::Backend::KeyFileOnly);
    }
};

// The program's settings file in a scratch home, kept by the key file alone.
inline std::shared_ptr<SettingsStore> ScratchSettings(const TempFolder &home)
{
    return std::make_shared<SettingsStore>(home.file(QStringLiteral("Velorin.ini")),
                                           platform::DataProtection::Backend::KeyFileOnly);
}

} // namespace velorin::testing
