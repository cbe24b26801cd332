#pragma once

#include "model/Settings.h"

#include <QObject>

#include <memory>

class Controller;
class Model;

// Runs the content store's start without a window: construct the store, synchronise the
// modules, then load the content, and report when "contentLoaded" has gone out.
class HeadlessStartup : public QObject
{
    Q_OBJECT

public:
    HeadlessStartup(const Settings &settings, Controller *controller, QObject *parent = nullptr);
    ~HeadlessStartup() override;

    [[nodiscard]] Model *model() const { return m_model.get(); }
    void start();

Q_SIGNALS:
    void dataLoaded();
    void contentLoaded();

private:
    Controller *m_controller = nullptr;
    std::unique_ptr<Model> m_model;
};
