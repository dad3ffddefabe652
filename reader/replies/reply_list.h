// The list of stored replies and its commands (view, edit, forward, delete).
#pragma once
// Runs until the user quits the list.
void ShowReplyList();
