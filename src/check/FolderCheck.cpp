/*
 * Runs the checks one after another on one folder and one report, then gives the findings their
 * pages. Reading the folder already reports problems, so those come first in the report, followed
 * by those of each check in the order of the calls. Pages are filled in at the end so that they
 * cover the findings of all the checks.
 */
#include "check/FolderCheck.h"

#include "check/AssetCheck.h"
#include "check/ContentFolder.h"
#include "check/HomeButtonCheck.h"
#include "check/LinkCheck.h"
#include "check/MusicCheck.h"
#include "check/PictureCheck.h"
#include "check/ServiceCheck.h"
#include "check/ShowsCheck.h"
#include "model/PageTypes.h"

namespace {

// Each finding of a module, or of the shows feed, belongs to the page that module fills.
CheckReport attributed(const CheckReport &found, const ContentFolder &folder)
{
    // Made relative because findings name their files relative to the folder.
    const QString feed = folder.relative(folder.fileOf(
        folder.decoded(PageTypes::SHOWS).value(QStringLiteral("showsFeedPath")).toString()));
    CheckReport report;
    for (CheckReport::Finding finding : found.findings()) {
        // A page set by the check itself is kept, as with the home buttons.
        if (finding.page.isEmpty()) {
            if (finding.file == feed)
                finding.page = PageTypes::SHOWS;
            for (const ContentFolder::Module &module : folder.modules()) {
                // A module that fills no main page, or a file that is no module, leaves the page
                // empty.
                if (module.file == finding.file && PageTypes::isMainPageType(module.page))
                    finding.page = module.page;
            }
        }
        report.add(finding);
    }
    return report;
}

} // namespace

CheckReport FolderCheck::run(const QString &dir, const CheckOptions &options)
{
    CheckReport report;
    const ContentFolder folder(dir, report);
    AssetCheck::run(folder, report);
    MusicCheck::run(folder, report);
    ShowsCheck::run(folder, options, report);
    LinkCheck::run(folder, report);
    PictureCheck::run(folder, options, report);
    HomeButtonCheck::run(folder, options, report);
    ServiceCheck::run(folder, options, report);
    return attributed(report, folder);
}
