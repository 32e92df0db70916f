#pragma once
// The program's side of the pages' local storage: takes the store for this
// run, has every web process of the context load the extension that serves
// it, and passes one window's changes on to the others.
#include <webkit2/webkit2.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "store_file.h"

namespace qs::localstore {

// Throws std::runtime_error when the store cannot be used: the program must
// not start and let the writer's work go to a store nobody reads.
std::unique_ptr<StoreLock> attach_local_storage(WebKitWebContext* context, const std::filesystem::path& data_dir,
                                                const std::vector<std::string>& own_origins);

bool is_change_message(WebKitUserMessage* message);

// Sends the change to one other window's page.
void forward_change(WebKitUserMessage* message, WebKitWebView* other);

}  // namespace qs::localstore
