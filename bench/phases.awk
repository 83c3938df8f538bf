# Reads `perf script -F comm,tid,ip,sym` output of one linecolor run and
# prints, for each phase of the run and each main cost inside it, the
# share of the samples and the part of it spent in the kernel (page faults
# of fresh memory, mostly). Plain POSIX awk.
function classify(   i, s, phase, part) {
  s = ""
  for (i = n; i >= 1; i--) s = s " | " f[i]  # outermost frame first
  phase = "0 start-up, exit, loader"
  # The second half of the count for room runs on a thread of its own.
  if (s ~ /OpenTempFile|TLineCount/) phase = "1 read (OpenTempFile)"
  else if (s ~ /S_EntAll/) phase = "2 write-back (S_EntAll)"
  else if (s ~ /SaveTempFile/) phase = "3 save (SaveTempFile)"
  else if (s ~ /DataFree|~TJGdata/) phase = "4 free the model (DataFree)"
  part = "the rest"
  if (phase ~ /^1/) {
    if (s ~ /ReadFileBytes|ReadAll/) part = "read the file"
    else if (s ~ /TLineCount|ReserveForLines/) part = "count for room (both threads)"
    else if (s ~ /DecodePiece|DecodeInto|Cp932Decode|DecodeUtf8/) part = "decode to UTF-16"
    else if (s ~ /GrowBlock/) part = "entity arrays growing (GrowBlock)"
    else if (s ~ /StrToFloatZ|StrToIntZ/) part = "numbers (StrToFloatZ)"
    else if (s ~ /CutTokens/) part = "tokens (CutTokens)"
    else if (f[1] ~ /Apply|WordFits|CountFits|starts_with|compare|find/) part = "rule search (Apply)"
    else part = "records, line split and the rest"
  } else if (phase ~ /^2/) {
    if (s ~ /AppendFloatS|AppendIntS|PutFloatS|PutIntS|WriteFloat/) part = "number formatting (PutFloatS)"
    else if (s ~ /malloc|operator new/) part = "one heap block per line (malloc)"
    else part = "attribute tests, records and the rest"
  } else if (phase ~ /^3/) {
    if (s ~ /WriteFileBytes|__libc_write/) part = "write the file"
    else if (s ~ /Cp932Encode|AppendUtf8Encoded/) part = "encode"
    else if (s ~ /TotalLength|Utf8Length/) part = "measure the lines"
    else part = "join the lines into one text, copy"
  }
  kernel = f[1] ~ /^ffffffff/
  total++
  cnt[phase]++
  kern[phase] += kernel
  if (phase !~ /^0/) {
    key = phase "\t" part
    cnt[key]++
    kern[key] += kernel
  }
}
/^linecolor/ { if (n) classify(); n = 0; next }
/^\t/ { line = $0; sub(/^[\t ]+/, "", line); f[++n] = line; next }
END {
  if (n) classify()
  for (k in cnt) {
    split(k, kp, "\t")
    name = (k ~ /\t/) ? "    " kp[2] : kp[1]
    # sort key: phase, then the phase line itself, then its parts by size
    printf "%s\t%d\t%012d\t%-40s %6.1f%% %8.1f%%\n", kp[1], (k ~ /\t/), 999999999999 - cnt[k], name, 100 * cnt[k] / total, 100 * kern[k] / total
  }
}
