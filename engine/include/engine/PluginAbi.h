/* The plug-in interface: what a service plug-in (analytics, social sharing, ads) exports
 * so that the engine's PluginManager can load it from NAME.so at run time.
 *
 * This is plain C so that a plug-in can be written in C or C++ and built apart from the
 * engine; it is the only header a plug-in needs. A plug-in exports one function,
 *
 *     const engine_plugin* engine_plugin_entry(void);
 *
 * returning a table that lives as long as the library is loaded. The engine refuses a
 * table whose abi_version differs from ENGINE_PLUGIN_ABI_VERSION (raise it whenever a
 * member is added, removed or changes meaning) or whose kind is not the one asked for.
 *
 * Threads: the engine calls every function of the table on its main thread. A plug-in
 * may report a share result from any thread; the engine hands it to the game on its main
 * thread during the next frame. After close() returns the plug-in calls nothing of the
 * host again.
 *
 * Strings given to the plug-in are valid for the call only. The version text returned by
 * get_version stays valid until the next call into the plug-in.
 * Any function pointer may be null when the plug-in does not do that operation.
 */
#ifndef ENGINE_PLUGIN_ABI_H
#define ENGINE_PLUGIN_ABI_H

#ifdef __cplusplus
extern "C" {
#endif

#define ENGINE_PLUGIN_ABI_VERSION 1
#define ENGINE_PLUGIN_ENTRY_SYMBOL "engine_plugin_entry"

typedef enum engine_plugin_kind {
    ENGINE_PLUGIN_ANALYTICS = 1,
    ENGINE_PLUGIN_SOCIAL = 2,
    ENGINE_PLUGIN_ADS = 3
} engine_plugin_kind;

/* Parameters of call_function, as an array ended by an element of type END. */
typedef enum engine_plugin_param_type {
    ENGINE_PLUGIN_PARAM_END = 0,
    ENGINE_PLUGIN_PARAM_TEXT = 1,
    ENGINE_PLUGIN_PARAM_INT = 2
} engine_plugin_param_type;

typedef struct engine_plugin_param {
    int type;         /* engine_plugin_param_type */
    const char* text; /* TEXT: never null */
    long long number; /* INT */
} engine_plugin_param;

/* A map of text to text, as an array ended by an element whose key is null. */
typedef struct engine_plugin_pair {
    const char* key;
    const char* value;
} engine_plugin_pair;

/* Share outcomes; 0 is success, any other value a failure. */
#define ENGINE_PLUGIN_SHARE_SUCCESS 0
#define ENGINE_PLUGIN_SHARE_FAIL 1
#define ENGINE_PLUGIN_SHARE_CANCEL 2
#define ENGINE_PLUGIN_SHARE_TIMEOUT 3

/* What the engine gives a plug-in when it opens it. */
typedef struct engine_plugin_host {
    int abi_version;         /* ENGINE_PLUGIN_ABI_VERSION */
    const char* plugin_name; /* the name it was loaded under, "AdsGDT" say */
    const char* data_folder; /* the application's data folder, ends with '/' */
    /* One line to the engine's log (no line feed needed). Main thread only. */
    void (*log)(const char* line);
    /* Reports the end of a share; any thread. context is the one given to share(). */
    void (*share_result)(void* context, int code, const char* message);
} engine_plugin_host;

typedef struct engine_plugin {
    int abi_version; /* ENGINE_PLUGIN_ABI_VERSION */
    int kind;        /* engine_plugin_kind */

    /* Returns the plug-in's state handed back as self to every call; null refuses the load. */
    void* (*open)(const engine_plugin_host* host);
    void (*close)(void* self);

    /* Every kind. */
    void (*set_debug_mode)(void* self, int on);
    const char* (*get_version)(void* self);
    void (*call_function)(void* self, const char* name, const engine_plugin_param* params);

    /* Analytics. */
    void (*start_session)(void* self, const char* app_key);
    void (*stop_session)(void* self);
    void (*set_capture_exceptions)(void* self, int on);
    void (*set_session_continue_millis)(void* self, long millis);

    /* Social and ads. */
    void (*configure_developer_info)(void* self, const engine_plugin_pair* info);

    /* Social: the result goes to host->share_result(context, ...), once per share. */
    void (*share)(void* self, const engine_plugin_pair* info, void* context);

    /* Ads. */
    void (*show_ads)(void* self, int ad_type, int size, int position);
    void (*hide_ads)(void* self, int ad_type);
} engine_plugin;

typedef const engine_plugin* (*engine_plugin_entry_fn)(void);

#ifdef __cplusplus
}
#endif

#endif /* ENGINE_PLUGIN_ABI_H */
