// What a program that stopped answering was doing, for the failure's output:
// its last log lines and, for it and every process under it, the state of
// each thread that is not simply asleep, the kernel call it waits in and the
// CPU it used over a second (a thread busy in a loop uses it all; one blocked
// on a lock or a pipe none).
// With gdb on the machine, the main threads' stacks too.
import { execFileSync } from 'node:child_process';
import { existsSync, readFileSync, readdirSync } from 'node:fs';

const read = (path) => {
  try {
    return readFileSync(path, 'utf8');
  } catch {
    return null;
  }
};

/** The process and all its descendants, by pid. */
function processTree(root) {
  const all = [root];
  for (let i = 0; i < all.length; i += 1) {
    for (const task of readdirSync(`/proc/${all[i]}/task`, { withFileTypes: true }).map((d) => d.name)) {
      const children = read(`/proc/${all[i]}/task/${task}/children`);
      if (children) all.push(...children.trim().split(/\s+/).filter(Boolean).map(Number));
    }
  }
  return [...new Set(all)];
}

/** utime + stime of every thread of `pid`, in clock ticks, with its name, state and wait channel. */
function threads(pid) {
  const out = new Map();
  for (const tid of readdirSync(`/proc/${pid}/task`)) {
    const stat = read(`/proc/${pid}/task/${tid}/stat`);
    if (!stat) continue;
    // The name is in parentheses and may hold spaces; the fields after it are fixed.
    const name = stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')'));
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    out.set(tid, {
      name,
      state: fields[0],
      ticks: Number(fields[11]) + Number(fields[12]),
      wchan: read(`/proc/${pid}/task/${tid}/wchan`) ?? '?',
    });
  }
  return out;
}

function stacks(pid) {
  if (!existsSync('/usr/bin/gdb')) return '';
  try {
    return execFileSync('gdb', ['-p', String(pid), '-batch', '-nx', '-ex', 'thread apply 1 bt 40'], {
      encoding: 'utf8',
      timeout: 60000,
      stdio: ['ignore', 'pipe', 'ignore'],
    })
      .split('\n')
      .filter((line) => /^#\d+/.test(line))
      .join('\n');
  } catch {
    return '';
  }
}

/** A text describing what `program` (from startProgram) and its web processes are doing. */
export async function stallReport(program) {
  const lines = ['--- the program that stopped answering ---'];
  lines.push('its log, last lines:', ...program.log.split('\n').slice(-40).map((l) => `  ${l}`));
  const root = program.child.pid;
  if (!root || !existsSync(`/proc/${root}`)) return [...lines, '(the program is gone)'].join('\n');
  try {
    const pids = processTree(root);
    const before = new Map(pids.map((pid) => [pid, threads(pid)]));
    await new Promise((r) => setTimeout(r, 1000));
    for (const pid of pids) {
      const cmd = (read(`/proc/${pid}/cmdline`) ?? '').split('\0').filter(Boolean).join(' ');
      lines.push(`process ${pid}: ${cmd.slice(0, 160)}`);
      let idle = 0;
      for (const [tid, now] of threads(pid)) {
        const used = now.ticks - (before.get(pid)?.get(tid)?.ticks ?? now.ticks);
        // The main thread always; the others only when they ran or are not simply asleep.
        if (tid !== String(pid) && used === 0 && now.state === 'S') idle += 1;
        else lines.push(`  thread ${tid} ${now.name}: state ${now.state}, waits in ${now.wchan}, ${used} ticks in 1 s`);
      }
      lines.push(`  and ${idle} thread(s) asleep that used no CPU`);
      const stack = stacks(pid);
      if (stack) lines.push('  main thread:', ...stack.split('\n').map((l) => `    ${l}`));
    }
  } catch (error) {
    lines.push(`(could not read its processes: ${error.message})`);
  }
  return lines.join('\n');
}
