/*
 * Keeps passwords in the desktop keyring over the Secret Service, using libsecret. Each Lookup,
 * Store or Clear opens one Conversation. It first asks the session bus through sd-bus whether a
 * keyring runs or can be started, then connects with libsecret, and disconnects when it goes out
 * of scope. Every libsecret call passes the Conversation's Deadline cancellable, which a watcher
 * thread cancels once kBoundSeconds have passed. Failures come back as text rather than
 * exceptions, and a locked entry or collection is reported with kLocked.
 */
#include "platform/password_keyring.h"

#include <libsecret/secret.h>
#include <systemd/sd-bus.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <thread>

namespace ostrel {
namespace {

// Long enough for the bus to start a keyring daemon that is installed but
// not running; a keyring that takes longer is as good as absent to a run.
constexpr int kBoundSeconds = 10;
// Two seconds (2,000,000 microseconds) for each sd-bus call made by SessionBusProblem.
constexpr std::uint64_t kBusCallUsec = 2'000'000;
constexpr const char* kServiceName = "org.freedesktop.secrets";

// Built once, on first use. Entries match on all three string attributes, and Conversation always
// sets application to "ostrel".
const SecretSchema* Schema() {
  static const SecretSchema schema = [] {
    SecretSchema s{};
    s.name = "org.ostrel.Password";
    s.flags = SECRET_SCHEMA_NONE;
    s.attributes[0] = {"application", SECRET_SCHEMA_ATTRIBUTE_STRING};
    s.attributes[1] = {"store", SECRET_SCHEMA_ATTRIBUTE_STRING};
    s.attributes[2] = {"ftp-id", SECRET_SCHEMA_ATTRIBUTE_STRING};
    return s;
  }();
  return &schema;
}

// Calls a bus daemon method that takes one name and answers a boolean. The result is false also
// when the call, or the read of its answer, fails.
bool BusAnswersTrue(sd_bus* bus, const char* method, const char* name) {
  sd_bus_error error = SD_BUS_ERROR_NULL;
  sd_bus_message* reply = nullptr;
  int has = 0;
  int r = sd_bus_call_method(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                             "org.freedesktop.DBus", method, &error, &reply, "s", name);
  if (r >= 0) r = sd_bus_message_read(reply, "b", &has);
  sd_bus_error_free(&error);
  sd_bus_message_unref(reply);
  return r >= 0 && has;
}

bool Activatable(sd_bus* bus) {
  sd_bus_error error = SD_BUS_ERROR_NULL;
  sd_bus_message* reply = nullptr;
  bool found = false;
  if (sd_bus_call_method(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                         "org.freedesktop.DBus", "ListActivatableNames", &error, &reply, "") >= 0 &&
      sd_bus_message_enter_container(reply, 'a', "s") >= 0) {
    const char* name = nullptr;
    // Reads the array of names one by one, stopping at the first that equals kServiceName or at
    // the end of the array.
    while (!found && sd_bus_message_read(reply, "s", &name) > 0)
      found = std::strcmp(name, kServiceName) == 0;
  }
  sd_bus_error_free(&error);
  sd_bus_message_unref(reply);
  return found;
}

// Asked before libsecret is: GLib would start a bus of its own ("autolaunch")
// where there is none, and libsecret would wait on a service nobody provides.
// sd-bus only connects to the bus the session announces.
std::string SessionBusProblem() {
  sd_bus* bus = nullptr;
  if (sd_bus_open_user(&bus) < 0) return "there is no session bus";
  sd_bus_set_method_call_timeout(bus, kBusCallUsec);
  std::string problem;
  // Either a process already owns the service's name, or the bus can start one on demand; only
  // when neither holds is there a problem.
  if (!BusAnswersTrue(bus, "NameHasOwner", kServiceName) && !Activatable(bus))
    problem = "no desktop keyring (Secret Service) runs on the session bus";
  sd_bus_flush_close_unref(bus);
  return problem;
}

// Cancels what libsecret is doing once the bound has passed.
class Deadline {
 public:
  // The thread starts here. cancellable_ is the first member and watch_ the last, so everything
  // Watch uses is built before it runs.
  Deadline() : cancellable_(g_cancellable_new()), watch_([this] { Watch(); }) {}
  // done_ is set under the lock so the watcher cannot miss it. The thread is joined before the
  // cancellable is released, so it never touches a released object.
  ~Deadline() {
    {
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    wake_.notify_all();
    watch_.join();
    g_object_unref(cancellable_);
  }
  Deadline(const Deadline&) = delete;
  Deadline& operator=(const Deadline&) = delete;

  GCancellable* Cancellable() const { return cancellable_; }
  bool Passed() const { return g_cancellable_is_cancelled(cancellable_); }

 private:
  void Watch() {
    std::unique_lock lock(mutex_);
    // With a predicate, wait_for returns false only when the time ran out with done_ still false;
    // a spurious wakeup just waits again.
    if (!wake_.wait_for(lock, std::chrono::seconds(kBoundSeconds), [this] { return done_; }))
      g_cancellable_cancel(cancellable_);
  }

  GCancellable* cancellable_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool done_ = false;
  std::thread watch_;
};

// Once the deadline has passed, the timeout message replaces libsecret's own. Takes ownership of
// error and frees it.
std::string Failure(const Deadline& deadline, GError* error, const char* what) {
  std::string text;
  if (deadline.Passed())
    text =
        "the desktop keyring did not answer within " + std::to_string(kBoundSeconds) + " seconds";
  else
    text = std::string(what) + (error ? std::string(": ") + error->message : "");
  if (error) g_error_free(error);
  return text;
}

// One conversation with the Secret Service: connected after the checks,
// disconnected at the end so that nothing of it outlives the call.
class Conversation {
 public:
  // attributes_ is declared before deadline_. The deadline's clock therefore starts with the
  // Conversation and covers every call made through it.
  explicit Conversation(const KeyringKey& key)
      : attributes_(secret_attributes_build(Schema(), "application", "ostrel", "store",
                                            key.store.c_str(), "ftp-id",
                                            KeyringFtpId(key.ftpId).c_str(), nullptr)) {
    // When the bus check fails, service_ stays null and no libsecret call is made, so callers must
    // check Problem first.
    problem_ = SessionBusProblem();
    if (!problem_.empty()) return;
    GError* error = nullptr;
    service_ = secret_service_get_sync(SECRET_SERVICE_NONE, deadline_.Cancellable(), &error);
    if (!service_) problem_ = Failure(deadline_, error, "the desktop keyring cannot be reached");
  }
  ~Conversation() {
    g_hash_table_unref(attributes_);
    // Only after a connection: dropping libsecret's shared service makes the next Conversation
    // connect anew.
    if (service_) {
      g_object_unref(service_);
      secret_service_disconnect();
    }
  }
  Conversation(const Conversation&) = delete;
  Conversation& operator=(const Conversation&) = delete;

  const std::string& Problem() const { return problem_; }

  // The entries of this key, locked ones too, with the secrets of the others.
  GList* Items(std::string& problem) {
    GError* error = nullptr;
    // SECRET_SEARCH_ALL returns every matching entry, not just the first.
    // SECRET_SEARCH_LOAD_SECRETS loads the secrets of the unlocked ones in the same call.
    GList* items = secret_service_search_sync(
        service_, Schema(), attributes_,
        static_cast<SecretSearchFlags>(SECRET_SEARCH_ALL | SECRET_SEARCH_LOAD_SECRETS),
        deadline_.Cancellable(), &error);
    if (error) problem = Failure(deadline_, error, "the desktop keyring cannot be searched");
    // The first locked entry sets kLocked, unless the search already failed. The list is returned
    // either way, for the caller to free.
    for (GList* at = items; at && problem.empty(); at = at->next)
      if (secret_item_get_locked(SECRET_ITEM(at->data))) problem = kLocked;
    return items;
  }

  std::string Store(const std::string& label, const std::string& password) {
    GError* error = nullptr;
    SecretCollection* collection =
        secret_collection_for_alias_sync(service_, SECRET_COLLECTION_DEFAULT,
                                         SECRET_COLLECTION_NONE, deadline_.Cancellable(), &error);
    if (!collection)
      return error ? Failure(deadline_, error, "the desktop keyring cannot be opened")
                   : "the desktop keyring has no default collection to keep passwords in";
    // A locked default collection is reported as kLocked, and the store is not tried.
    const bool locked = secret_collection_get_locked(collection);
    g_object_unref(collection);
    if (locked) return kLocked;
    // A length of -1 takes the password up to its terminating NUL.
    SecretValue* value = secret_value_new(password.c_str(), -1, "text/plain");
    const gboolean stored =
        secret_service_store_sync(service_, Schema(), attributes_, SECRET_COLLECTION_DEFAULT,
                                  label.c_str(), value, deadline_.Cancellable(), &error);
    secret_value_unref(value);
    return stored ? "" : Failure(deadline_, error, "the desktop keyring did not keep the password");
  }

  std::string Clear() {
    GError* error = nullptr;
    secret_service_clear_sync(service_, Schema(), attributes_, deadline_.Cancellable(), &error);
    return error ? Failure(deadline_, error, "the desktop keyring did not remove the password")
                 : "";
  }

  static constexpr const char* kLocked =
      "the desktop keyring is locked, and nobody is there to unlock it";

 private:
  GHashTable* attributes_;
  Deadline deadline_;
  SecretService* service_ = nullptr;
  std::string problem_;
};

class SecretServiceKeyring : public PasswordKeyring {
 public:
  KeyringAnswer Lookup(const KeyringKey& key) override {
    KeyringAnswer answer;
    Conversation talk(key);
    answer.failure = talk.Problem();
    if (!answer.failure.empty()) return answer;
    GList* items = talk.Items(answer.failure);
    if (answer.failure.empty() && items) {
      // Only the first entry is read. An entry whose secret was not loaded leaves found false.
      if (SecretValue* value = secret_item_get_secret(SECRET_ITEM(items->data))) {
        answer.found = true;
        answer.password = secret_value_get_text(value) ? secret_value_get_text(value) : "";
        secret_value_unref(value);
      }
    }
    g_list_free_full(items, g_object_unref);
    return answer;
  }

  std::string Store(const KeyringKey& key, const std::string& password) override {
    Conversation talk(key);
    if (!talk.Problem().empty()) return talk.Problem();
    return talk.Store("Ostrel password of FTP ID " + key.ftpId + " (" + key.store + ")", password);
  }

  std::string Clear(const KeyringKey& key) override {
    Conversation talk(key);
    if (!talk.Problem().empty()) return talk.Problem();
    std::string problem;
    // Searched first, so that a locked entry or a failed search is reported instead of clearing.
    GList* items = talk.Items(problem);
    g_list_free_full(items, g_object_unref);
    return problem.empty() ? talk.Clear() : problem;
  }
};

}  // namespace

PasswordKeyring& DesktopKeyring() {
  static SecretServiceKeyring keyring;
  return keyring;
}

std::string KeyringFtpId(const std::string& ftpId) {
  // Folds only ASCII capitals, so "FTP01" and "ftp01" name one entry; all other bytes stay as they
  // are.
  std::string folded = ftpId;
  for (char& c : folded)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return folded;
}

}  // namespace ostrel
