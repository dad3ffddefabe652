#pragma once
void PackQwkReplies();
