#pragma once

#include <QString>

#include <gst/app/gstappsrc.h>
#include <gst/gst.h>

// The GStreamer functions the player calls, looked up in the libraries when the player is first
// prepared. The program does not link them: a start that plays nothing maps neither GStreamer nor
// what it pulls in (GObject, the stack-trace and compression libraries), more than a megabyte
// resident by the first frame. Each member is named as the function it points to.
struct GstLibrary
{
    // The libraries loaded and every function found, once per process; null with the reason
    // when that failed.
    [[nodiscard]] static const GstLibrary *load(QString *error);

    decltype(&::gst_init_check) gst_init_check = nullptr;
    decltype(&::gst_element_factory_make) gst_element_factory_make = nullptr;
    decltype(&::gst_element_get_bus) gst_element_get_bus = nullptr;
    decltype(&::gst_element_set_state) gst_element_set_state = nullptr;
    decltype(&::gst_element_seek_simple) gst_element_seek_simple = nullptr;
    decltype(&::gst_element_query_position) gst_element_query_position = nullptr;
    decltype(&::gst_element_query_duration) gst_element_query_duration = nullptr;
    decltype(&::gst_object_ref) gst_object_ref = nullptr;
    decltype(&::gst_object_ref_sink) gst_object_ref_sink = nullptr;
    decltype(&::gst_object_unref) gst_object_unref = nullptr;
    decltype(&::gst_mini_object_unref) gst_mini_object_unref = nullptr;
    decltype(&::gst_bus_get_pollfd) gst_bus_get_pollfd = nullptr;
    decltype(&::gst_bus_pop) gst_bus_pop = nullptr;
    decltype(&::gst_bus_set_flushing) gst_bus_set_flushing = nullptr;
    decltype(&::gst_message_parse_buffering) gst_message_parse_buffering = nullptr;
    decltype(&::gst_message_parse_error) gst_message_parse_error = nullptr;
    decltype(&::gst_buffer_new_allocate) gst_buffer_new_allocate = nullptr;
    decltype(&::gst_buffer_map) gst_buffer_map = nullptr;
    decltype(&::gst_buffer_unmap) gst_buffer_unmap = nullptr;
    decltype(&::gst_buffer_set_size) gst_buffer_set_size = nullptr;
    decltype(&::gst_app_src_get_type) gst_app_src_get_type = nullptr;
    decltype(&::gst_app_src_set_stream_type) gst_app_src_set_stream_type = nullptr;
    decltype(&::gst_app_src_set_max_bytes) gst_app_src_set_max_bytes = nullptr;
    decltype(&::gst_app_src_set_callbacks) gst_app_src_set_callbacks = nullptr;
    decltype(&::gst_app_src_set_size) gst_app_src_set_size = nullptr;
    decltype(&::gst_app_src_push_buffer) gst_app_src_push_buffer = nullptr;
    decltype(&::gst_app_src_end_of_stream) gst_app_src_end_of_stream = nullptr;
    decltype(&::gst_app_src_get_current_level_bytes) gst_app_src_get_current_level_bytes = nullptr;
    decltype(&::g_object_set) g_object_set = nullptr;
    decltype(&::g_signal_connect_data) g_signal_connect_data = nullptr;
    decltype(&::g_signal_handlers_disconnect_matched) g_signal_handlers_disconnect_matched
        = nullptr;
    decltype(&::g_type_check_instance_is_a) g_type_check_instance_is_a = nullptr;
    decltype(&::g_clear_error) g_clear_error = nullptr;
    decltype(&::g_free) g_free = nullptr;
};
