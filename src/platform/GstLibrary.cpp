/*
 * Opens GStreamer's core and app libraries at run time and fills one process-wide table with the
 * addresses of their functions. The work happens in the initializer of a static inside load(), so
 * it runs on the first call, and later calls repeat the remembered outcome, good or bad. A library
 * that will not open ends the attempt at once, while missing functions are collected by name so
 * that the reason lists them together.
 */
#include "platform/GstLibrary.h"

#include <QLibrary>
#include <QStringList>

namespace {

// The slot's own pointer type is deduced as Function, so the cast always matches the member being
// filled. A failed lookup leaves the slot null and does not stop the others.
template<typename Function>
void resolve(QLibrary &library, Function &slot, const char *name, QStringList *missing)
{
    // A library's lookup also reaches the libraries it depends on: GObject's and GLib's
    // functions through GStreamer's.
    slot = reinterpret_cast<Function>(library.resolve(name));
    if (!slot)
        missing->append(QString::fromLatin1(name));
}

} // namespace

const GstLibrary *GstLibrary::load(QString *error)
{
    // These two come before loaded because its initializer writes to both. The language runs that
    // initializer once even when threads call together, the others waiting for it.
    static QString reason;
    static GstLibrary functions;
    static const bool loaded = [] {
        // Never unloaded: GStreamer cannot be set up a second time in one process.
        QLibrary core(QStringLiteral("gstreamer-1.0"), 0);
        QLibrary app(QStringLiteral("gstapp-1.0"), 0);
        for (QLibrary *library : {&core, &app}) {
            if (!library->load()) {
                reason = QStringLiteral("GStreamer: ") + library->errorString();
                return false;
            }
        }
        QStringList missing;
// The one name serves as both the member and the symbol looked up, so a new function needs a
// member of exactly its exported name and a line here.
#define VELMORA_RESOLVE(library, name) resolve(library, functions.name, #name, &missing)
        VELMORA_RESOLVE(core, gst_init_check);
        VELMORA_RESOLVE(core, gst_element_factory_make);
        VELMORA_RESOLVE(core, gst_element_get_bus);
        VELMORA_RESOLVE(core, gst_element_set_state);
        VELMORA_RESOLVE(core, gst_element_seek_simple);
        VELMORA_RESOLVE(core, gst_element_query_position);
        VELMORA_RESOLVE(core, gst_element_query_duration);
        VELMORA_RESOLVE(core, gst_object_ref);
        VELMORA_RESOLVE(core, gst_object_ref_sink);
        VELMORA_RESOLVE(core, gst_object_unref);
        VELMORA_RESOLVE(core, gst_mini_object_unref);
        VELMORA_RESOLVE(core, gst_bus_get_pollfd);
        VELMORA_RESOLVE(core, gst_bus_pop);
        VELMORA_RESOLVE(core, gst_bus_set_flushing);
        VELMORA_RESOLVE(core, gst_message_parse_buffering);
        VELMORA_RESOLVE(core, gst_message_parse_error);
        VELMORA_RESOLVE(core, gst_buffer_new_allocate);
        VELMORA_RESOLVE(core, gst_buffer_map);
        VELMORA_RESOLVE(core, gst_buffer_unmap);
        VELMORA_RESOLVE(core, gst_buffer_set_size);
        VELMORA_RESOLVE(app, gst_app_src_get_type);
        VELMORA_RESOLVE(app, gst_app_src_set_stream_type);
        VELMORA_RESOLVE(app, gst_app_src_set_max_bytes);
        VELMORA_RESOLVE(app, gst_app_src_set_callbacks);
        VELMORA_RESOLVE(app, gst_app_src_set_size);
        VELMORA_RESOLVE(app, gst_app_src_push_buffer);
        VELMORA_RESOLVE(app, gst_app_src_end_of_stream);
        VELMORA_RESOLVE(app, gst_app_src_get_current_level_bytes);
        VELMORA_RESOLVE(core, g_object_set);
        VELMORA_RESOLVE(core, g_signal_connect_data);
        VELMORA_RESOLVE(core, g_signal_handlers_disconnect_matched);
        VELMORA_RESOLVE(core, g_type_check_instance_is_a);
        VELMORA_RESOLVE(core, g_clear_error);
        VELMORA_RESOLVE(core, g_free);
#undef VELMORA_RESOLVE
        if (!missing.isEmpty())
            reason = QStringLiteral("GStreamer lacks ") + missing.join(QStringLiteral(", "));
        return missing.isEmpty();
    }();
    // The caller's string is written only on failure, and again on each later call, since the
    // reason is kept.
    if (!loaded && error)
        *error = reason;
    return loaded ? &functions : nullptr;
}
