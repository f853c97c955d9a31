/* The host's side of the register convention, written by hand so that it depends on nothing the
   C++ compiler decides: a caller that invokes a vtable slot as the host does, and callees that
   record what they receive as the host's methods would. i686, AT&T syntax, cdecl C symbols. */

    .text

/* uint32_t abi_call_slot(void* object, int slot, int count, const uint32_t* args)
   Calls slot `slot` of the object's vtable: object in EAX, args[0] in EDX, args[1] in ECX,
   args[2..count-1] pushed left to right (the last nearest the return address); the callee pops
   them. Returns the callee's EAX. abi_stack_delta receives ESP after the call minus ESP before
   the pushes: 0 when the callee popped exactly its arguments. `args` holds at least 2 words. */
    .globl _abi_call_slot
_abi_call_slot:
    pushl %ebp
    movl  %esp, %ebp
    pushl %ebx
    pushl %esi
    pushl %edi
    movl  20(%ebp), %esi        /* args */
    movl  16(%ebp), %ecx        /* count */
    movl  %esp, %edi            /* ESP before the pushes */
    movl  $2, %ebx
1:  cmpl  %ecx, %ebx
    jge   2f
    pushl (%esi,%ebx,4)
    incl  %ebx
    jmp   1b
2:  movl  8(%ebp), %eax         /* object */
    movl  (%eax), %ebx          /* vtable */
    movl  12(%ebp), %edx        /* slot */
    movl  (%ebx,%edx,4), %ebx   /* method */
    movl  (%esi), %edx
    movl  4(%esi), %ecx
    call  *%ebx
    movl  %esp, %edx
    subl  %edi, %edx
    movl  %edx, _abi_stack_delta
    movl  %edi, %esp
    popl  %edi
    popl  %esi
    popl  %ebx
    popl  %ebp
    ret

/* Recording callees: abi_seen[0..2] = EAX, EDX, ECX; abi_seen[3 + k] = the k-th stack argument
   in the order the caller pushed it (left to right). They return abi_result in EAX and pop
   their stack arguments. */
    .macro RECORDER name, count
    .globl _\name
_\name:
    movl  %eax, _abi_seen
    movl  %edx, _abi_seen+4
    movl  %ecx, _abi_seen+8
    .set  k, 0
    .rept \count
    movl  (4*(\count-k))(%esp), %eax
    movl  %eax, _abi_seen+12+4*k
    .set  k, k+1
    .endr
    movl  _abi_result, %eax
    ret   $(4*\count)
    .endm

    RECORDER abi_record_1, 1
    RECORDER abi_record_2, 2
    RECORDER abi_record_3, 3
    RECORDER abi_record_5, 5
    RECORDER abi_record_9, 9

    .bss
    .globl _abi_seen
    .globl _abi_result
    .globl _abi_stack_delta
    .align 4
_abi_seen:        .space 4*16
_abi_result:      .space 4
_abi_stack_delta: .space 4
