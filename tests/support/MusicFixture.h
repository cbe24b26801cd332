#pragma once

// Small music, albums and tracks modules over a ModuleFixture. Keyed records are written in the
// order given; the names sort in that order, as the JSON writer sorts keys.

#include "ModuleFixture.h"

#include "controller/PlayerController.h"
#include "model/TextTable.h"
#include "platform/Stage.h"

#include <QJsonArray>

class MusicFixture : public ModuleFixture
{
public:
    // The bus the pages listen on, the store once loaded, and a stage to show pages on.
    Controller bus;
    std::unique_ptr<Model> store;
    Stage stage {QSize(480, 800)};

    MusicFixture() { stage.show(); }

    // Loads the written modules into the store, without the content.
    Model *loadStore()
    {
        store = load(&bus);
        return store.get();
    }
    void loadStoreContent()
    {
        waitFor(&bus, Model::CONTENT_LOADED, [this] { store->loadContent(); });
    }
    // What the application hands its player controller: the loaded store's catalogue, streamed
    // from its files, on the bus.
    [[nodiscard]] PlayerController::Context playerContext()
    {
        const std::shared_ptr<const TrackCatalog> tracks = store->trackCatalog();
        return {&bus, tracks, PlayerController::sourcesOf(store.get(), store.get(), tracks),
                TextTable(store->app())};
    }

    static QVariantMap app()
    {
        return {{"identifier", 4712},
                {"backgroundColor", "(0,0,0,1)"},
                {"tableTitleTextColor", "(255,255,255,1)"},
                {"tableSubTextColor", "(64,175,250,1)"},
                {"textColor", "(255,255,255,1)"},
                {"tableLargeFontSize", 14},
                {"tableSmallFontSize", 11},
                {"gradientColors", QVariantList {"(40,40,40,1)", "(0,0,0,1)"}},
                {"gradientLocations", QVariantList {0, 1}}};
    }

    // ids: playableTrackIDs (absent when invalid); albums and tracks: records by key.
    void write(const QVariant &ids, const QVariantMap &albums, const QVariantMap &tracks)
    {
        writeModule(QStringLiteral("QXApp"), app());
        QVariantMap music {{"navigationBarTitle", "Music"}};
        if (ids.isValid())
            music.insert(QStringLiteral("playableTrackIDs"), ids);
        writeModule(QStringLiteral("QXMusic"), music);
        writeModule(QStringLiteral("QXAlbums"), albums);
        writeModule(QStringLiteral("QXTracks"), tracks);
    }

    static QVariantMap album(const QString &name, const QVariantList &trackIDs,
                             const QString &purchase = {}, const QString &artwork = {})
    {
        QVariantMap record {{"name", name}, {"trackIDs", trackIDs}, {"purchaseLink", purchase}};
        if (!artwork.isEmpty())
            record.insert(QStringLiteral("artworkURL"), artwork);
        return record;
    }

    static QVariantMap track(const QString &name, const QString &purchase = {},
                             const QVariant &lyrics = {}, const QString &stream = {})
    {
        QVariantMap record {{"name", name}, {"purchaseLink", purchase}, {"streamLink", stream}};
        if (lyrics.isValid())
            record.insert(QStringLiteral("lyricsURL"), lyrics);
        return record;
    }

    // A file under the install dir's assets/, copied to storage on the first run.
    void writeAssetFile(const QString &name, const QByteArray &bytes) const
    {
        const QString path = settings().installDir + QStringLiteral("/assets/") + name;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }
};
