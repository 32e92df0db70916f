// What a record read from a backup may hold, domain by domain: known fields
// only, ids that are plain ids (they become folder names and lookup keys),
// texts within their size, images only as image data URLs and covers only as
// gradients or images. Nothing in an archive reaches the store unchecked.
import { z } from 'zod';

const KB = 1024;
const MB = 1024 * KB;

/** Letters, digits, "_" and "-": never a path, a selector or markup. */
export const PLAIN_ID = /^[A-Za-z0-9_-]{1,128}$/;
const IMAGE_DATA_URL = /^data:image\/(?:png|jpeg|jpg|gif|webp|avif);base64,[A-Za-z0-9+/]+={0,2}$/;
const GRADIENT = /^(?:repeating-)?(?:linear|radial|conic)-gradient\([-\w\s.,%#()]*\)$/;

const id = z.string().regex(PLAIN_ID, 'not a plain id');
const short = z.string().max(2 * KB);
const text = z.string().max(256 * KB);
const long = z.string().max(32 * MB);
const num = z.number().finite();
const stamp = z.union([z.string().max(64), num]);
const image = z.string().max(16 * MB).regex(IMAGE_DATA_URL, 'not an image data URL');
const cover = z.union([z.literal(''), z.string().max(2 * KB).regex(GRADIENT, 'not a gradient'), image]);
const tags = z.array(short).max(1000);
const ids = z.array(id).max(100_000);
const opt = <T extends z.ZodType>(schema: T) => schema.nullish();

const project = z.strictObject({
  id,
  title: short,
  genre: short,
  emoji: short,
  cover,
  coverPosition: opt(num),
  words: num,
  chapters: num,
  progress: num,
  updatedAt: stamp,
  createdAt: opt(stamp),
  goal: opt(num),
});

const chapter = z.strictObject({
  id,
  projectId: id,
  title: short,
  order: num,
  updatedAt: stamp,
  actId: opt(id),
  status: opt(short),
  notes: opt(text),
  wordTarget: opt(num),
});

const scene = z.strictObject({
  id,
  chapterId: id,
  title: short,
  status: short,
  wordCount: num,
  pov: short,
  act: num,
  tags,
  tension: num,
  synopsis: text,
  order: opt(num),
  wordTarget: opt(num),
  fontFamily: opt(short),
  textColor: opt(short),
});

const sceneRecord = z.strictObject({
  id,
  title: short,
  wordCount: num,
  updatedAt: stamp,
  content: long,
  fontFamily: opt(short),
  textColor: opt(short),
});

const act = z.strictObject({ id, projectId: id, label: short, order: num });

const codexEntry = z.strictObject({
  id,
  projectId: id,
  type: short,
  name: short,
  emoji: short,
  description: text,
  tags,
  aliases: tags,
  fields: z.record(short, text),
  linkedScenes: ids,
  image: opt(image),
});

const customType = z.strictObject({ id, projectId: id, label: short, createdAt: stamp });

const nodeData = z.strictObject({
  label: text,
  description: text,
  codexId: opt(short),
  sceneId: opt(short),
  color: opt(short),
  customFields: opt(z.array(z.strictObject({ key: text, value: text })).max(1000)),
  width: opt(num),
  height: opt(num),
  comment: opt(text),
  group: opt(text),
  imageUrl: opt(image),
  shape: opt(short),
  borderStyle: opt(short),
  borderColor: opt(short),
});

const canvasNode = z.strictObject({
  id,
  projectId: id,
  canvasId: opt(id),
  type: short,
  position: z.strictObject({ x: num, y: num }),
  data: nodeData,
});

const canvasEdge = z.strictObject({
  id,
  projectId: id,
  canvasId: opt(id),
  source: id,
  target: id,
  label: short,
  style: opt(z.enum(['solid', 'dashed', 'dotted'])),
  color: opt(short),
  arrow: opt(z.boolean()),
  sourceHandle: opt(short),
  targetHandle: opt(short),
});

const canvas = z.strictObject({ id, projectId: id, name: short, order: num, createdAt: stamp, updatedAt: stamp });

const timelineRow = z.strictObject({ id, projectId: id, name: short, color: short, order: num });
const timelinePlacement = z.strictObject({ sceneId: id, projectId: id, rowId: id, offset: num, span: num });

const session = z.strictObject({ id, projectId: id, date: short, words: num, duration: num });

const fingerprint = z.strictObject({
  id: z.number().int().nonnegative(),
  projectId: id,
  capturedAt: stamp,
  metricsJson: long,
  ngramsJson: long,
  sourceHash: short,
});

const sceneSnapshot = z.strictObject({
  id,
  sceneId: id,
  contentJson: long,
  wordCount: num,
  label: opt(short),
  createdAt: stamp,
});

const plan = z.strictObject({ id, projectId: id, date: short, planType: z.enum(['writing', 'ideas']) });

const appointment = z.strictObject({
  id,
  title: short,
  description: opt(text),
  startTs: num,
  endTs: num,
  allDay: z.boolean(),
  color: opt(short),
  recurrence: z.unknown(),
  createdAt: stamp,
});

const comment = z.strictObject({
  id,
  projectId: id,
  sceneId: id,
  parentId: opt(id),
  threadRootId: id,
  type: z.enum(['note', 'todo', 'ai']),
  kind: opt(z.literal('margin')),
  body: text,
  category: opt(short),
  color: opt(short),
  done: opt(z.boolean()),
  resolved: opt(z.boolean()),
  authorUserId: short,
  authorRole: short,
  authorName: short,
  anchor: z.strictObject({ markId: short, quote: text, prefix: text, suffix: text, orphaned: opt(z.boolean()) }),
  mentions: opt(z.array(short).max(1000)),
  aiStatus: opt(z.enum(['pending', 'accepted'])),
  suggestedReplace: opt(text),
  assigneeUserId: opt(short),
  snapshotVersion: opt(num),
  createdAt: stamp,
  updatedAt: stamp,
  deletedAt: opt(stamp),
});

const category = z.strictObject({
  id,
  projectId: id,
  label: short,
  color: short,
  order: num,
  builtIn: opt(z.boolean()),
  builtInKey: opt(short),
  createdAt: stamp,
  updatedAt: stamp,
  deletedAt: opt(stamp),
});

const base64 = long.regex(/^[A-Za-z0-9+/]*={0,2}$/, 'not Base64');
const docKey = z.string().regex(/^[A-Za-z0-9_-]{1,128}:(?:scene|codex|canvas|timeline):[A-Za-z0-9_-]{1,128}$/, 'not a document key');
const crdtState = z.strictObject({ headSeq: num, stateBase64: base64, updatedAt: stamp });

const list = <T extends z.ZodType>(schema: T) => z.array(schema).max(1_000_000);

/** The lists of `data.json`, each with the record it holds. */
export const DATA_LISTS = {
  projects: list(project),
  chapters: list(chapter),
  scenes: list(scene),
  sceneContent: list(sceneRecord),
  codexEntries: list(codexEntry),
  canvas: list(z.strictObject({ projectId: id, nodes: list(canvasNode), edges: list(canvasEdge) })),
  writingSessions: list(session),
  fingerprintSnapshots: list(fingerprint),
  acts: list(act),
  codexCustomTypes: list(customType),
  canvases: list(canvas),
  timeline: z.strictObject({ rows: list(timelineRow), placements: list(timelinePlacement) }),
  comments: list(comment),
  commentCategories: list(category),
  sceneSnapshots: list(sceneSnapshot),
  writingPlans: list(plan),
  appointments: list(appointment),
  /** CRDT document states by document key ("<projectId>:<type>:<docId>"). */
  crdtStates: z.record(docKey, crdtState),
  /** Each document's updates since its state was last written whole. */
  crdtUpdateLogs: z.record(docKey, z.array(base64).max(100_000)),
  /** The writer memory text of each project. */
  writerMemory: z.record(id, z.string().max(1 * MB)),
} as const;

export type DataListName = keyof typeof DATA_LISTS;

/** Lists every archive has; the others may be missing from older ones. */
export const REQUIRED_LISTS: readonly DataListName[] = ['projects', 'chapters', 'scenes', 'codexEntries', 'canvas'];

/** The first problem of a list, as "<list>[<index>].<field>: <reason>", or null. */
export function listProblem(name: DataListName, value: unknown): string | null {
  const result = DATA_LISTS[name].safeParse(value);
  if (result.success) return null;
  const issue = result.error.issues[0];
  const where = issue.path.map((p) => (typeof p === 'number' ? `[${p}]` : `.${String(p)}`)).join('');
  const reason = issue.code === 'unrecognized_keys' ? `unknown field ${issue.keys.map((k) => `"${k}"`).join(', ')}` : issue.message;
  return `${name}${where}: ${reason}`;
}
