// The writer's own scene templates, kept beside the built-in ones, and the
// search and filters of the templates dialog.
import { builtInSceneTemplates, type SceneTemplate, type TemplateAct } from './sceneTemplates';

export const CUSTOM_TEMPLATES_KEY = 'quillstead:templates:custom';

const isTemplate = (value: unknown): value is SceneTemplate => {
  const t = value as Partial<SceneTemplate> | null;
  return !!t && typeof t === 'object' && typeof t.id === 'string' && typeof t.title === 'string';
};

const texts = (value: unknown): string[] => (Array.isArray(value) ? value.filter((v): v is string => typeof v === 'string') : []);

/** A stored record with its lists and texts made safe to show; what is not a template is left out. */
function fromStored(value: SceneTemplate): SceneTemplate {
  const range = Array.isArray(value.wordRange) ? value.wordRange.map(Number) : [];
  const text = (v: unknown) => (typeof v === 'string' ? v : '');
  return {
    ...value,
    genre: texts(value.genre),
    act: (['1', '2', '3', 'any'] as const).includes(value.act) ? value.act : 'any',
    mood: text(value.mood),
    pov: value.pov === 'first' ? 'first' : 'any',
    beat: text(value.beat),
    wordRange: [Number.isFinite(range[0]) ? range[0] : 0, Number.isFinite(range[1]) ? range[1] : 0],
    tags: texts(value.tags),
    summary: text(value.summary),
    sampleOpener: text(value.sampleOpener),
    outcome: text(value.outcome),
    promptFragments: texts(value.promptFragments),
    isCustom: true,
  };
}

export function loadCustomTemplates(): SceneTemplate[] {
  try {
    const parsed: unknown = JSON.parse(localStorage.getItem(CUSTOM_TEMPLATES_KEY) ?? '[]');
    return Array.isArray(parsed) ? parsed.filter(isTemplate).map(fromStored) : [];
  } catch {
    return [];
  }
}

function writeCustomTemplates(list: SceneTemplate[]): void {
  localStorage.setItem(CUSTOM_TEMPLATES_KEY, JSON.stringify(list));
}

/** A new id from the time; two saves within the same millisecond still get two templates. */
function freshId(list: readonly SceneTemplate[], now: Date): string {
  const base = `tpl-custom-${now.getTime().toString(36)}`;
  const taken = new Set(list.map((stored) => stored.id));
  let id = base;
  for (let n = 2; taken.has(id); n += 1) id = `${base}-${n}`;
  return id;
}

/** Stores a template of the writer's (replacing one with the same id) and gives the stored record. */
export function saveCustomTemplate(template: Omit<SceneTemplate, 'id'> & { id?: string }, now: Date = new Date()): SceneTemplate {
  const list = loadCustomTemplates();
  const record: SceneTemplate = { ...template, id: template.id || freshId(list, now), isCustom: true, createdAt: now.toISOString() };
  const at = list.findIndex((stored) => stored.id === record.id);
  if (at >= 0) list[at] = record;
  else list.push(record);
  writeCustomTemplates(list);
  return record;
}

/** Removes one of the writer's templates; the built-in ones cannot be removed. */
export function removeCustomTemplate(id: string): boolean {
  const list = loadCustomTemplates();
  const rest = list.filter((stored) => stored.id !== id);
  if (rest.length === list.length) return false;
  writeCustomTemplates(rest);
  return true;
}

export function allSceneTemplates(): SceneTemplate[] {
  return [...builtInSceneTemplates, ...loadCustomTemplates()];
}

export interface TemplateFilter {
  genre?: string;
  act?: TemplateAct;
  query?: string;
}

export function filterSceneTemplates(list: readonly SceneTemplate[], filter: TemplateFilter): SceneTemplate[] {
  const query = filter.query?.toLowerCase();
  return list.filter((template) => {
    if (filter.genre && !template.genre.includes(filter.genre)) return false;
    if (filter.act && filter.act !== 'any' && template.act !== filter.act && template.act !== 'any') return false;
    if (!query) return true;
    return (
      [template.title, template.summary, template.beat].some((field) => field.toLowerCase().includes(query)) ||
      template.tags.some((tag) => tag.includes(query))
    );
  });
}

export interface SceneForTemplate {
  title: string;
  text: string;
  act: number | undefined;
  words: number;
  projectId?: string;
  sceneId?: string;
}

/** What a scene saved as a template becomes; none when it has no title or no text. */
export function templateFromScene(scene: SceneForTemplate): Omit<SceneTemplate, 'id'> | null {
  const title = scene.title.trim();
  if (!title || !scene.text.trim()) return null;
  return {
    title,
    genre: ['general'],
    act: scene.act === 1 ? '1' : scene.act === 2 ? '2' : '3',
    mood: 'neutral',
    pov: 'any',
    beat: '',
    wordRange: [Math.max(100, scene.words - 200), scene.words + 200],
    tags: [],
    summary: `Custom template saved from scene "${title}".`,
    sampleOpener: scene.text.replace(/\s+/g, ' ').slice(0, 120),
    outcome: 'User-defined.',
    promptFragments: [`Write a scene similar to "${title}".`],
    isCustom: true,
    ...(scene.projectId ? { projectId: scene.projectId } : {}),
    ...(scene.sceneId ? { sourceSceneId: scene.sceneId } : {}),
  };
}
