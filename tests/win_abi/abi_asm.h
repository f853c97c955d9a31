// Shared by the two directions of the register-convention tests: the hand-written side
// (abi_asm.S).
#pragma once

#include <cstdint>

extern "C" {
uint32_t abi_call_slot(void* object, int slot, int count, const uint32_t* args);
void abi_record_1();
void abi_record_2();
void abi_record_3();
void abi_record_5();
void abi_record_9();
extern uint32_t abi_seen[16];
extern uint32_t abi_result;
extern int32_t abi_stack_delta;
}

inline uint32_t Word(const void* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }
