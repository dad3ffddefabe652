#pragma once
void ShowReplyList();
