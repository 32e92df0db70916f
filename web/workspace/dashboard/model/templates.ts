// The built-in structure templates a new project can be laid out from.

export interface TemplateScene {
  title: string;
  synopsis: string;
  act: 1 | 2 | 3;
}

export interface TemplateChapter {
  title: string;
  scenes: TemplateScene[];
}

export interface ProjectTemplate {
  id: string;
  name: string;
  description: string;
  genre: string;
  emoji: string;
  chapters: TemplateChapter[];
}

type Row = [chapter: string, scenes: [title: string, act: 1 | 2 | 3, synopsis: string][]];

function chaptersOf(rows: Row[]): TemplateChapter[] {
  return rows.map(([title, scenes]) => ({
    title,
    scenes: scenes.map(([sceneTitle, act, synopsis]) => ({ title: sceneTitle, synopsis, act })),
  }));
}

const threeAct: ProjectTemplate = {
  id: 'three-act',
  name: '3-Act Structure',
  description: 'Classic dramatic structure: setup, confrontation, resolution.',
  genre: 'Fiction',
  emoji: '📖',
  chapters: chaptersOf([
    ['Opening', [
      ['Hook', 1, 'Grab the reader with a compelling opening image or action.'],
      ['Introduce protagonist', 1, 'Show who the hero is and what their normal world looks like.'],
    ]],
    ['Inciting Incident', [
      ['The call', 1, "Something disrupts the protagonist's ordinary world."],
      ['First refusal', 1, 'The hero hesitates or resists the call.'],
    ]],
    ['First Plot Point', [
      ['Commitment', 1, 'The protagonist commits to the journey — no turning back.'],
    ]],
    ['Rising Action', [
      ['New world', 2, 'The hero enters unfamiliar territory and faces initial challenges.'],
      ['Allies and enemies', 2, 'New characters are introduced; alliances and tensions form.'],
    ]],
    ['Midpoint', [
      ['False victory or defeat', 2, 'A major shift — either a false win that raises the stakes, or a setback.'],
    ]],
    ['Dark Night', [
      ['All is lost', 2, 'The protagonist hits rock bottom; everything seems hopeless.'],
      ['Dark night of the soul', 2, 'Inner reflection — what does the hero truly want vs need?'],
    ]],
    ['Climax Approach', [
      ['New plan', 3, 'Armed with new understanding, the protagonist forms a final plan.'],
    ]],
    ['Climax', [
      ['Final confrontation', 3, 'The protagonist faces the central conflict head-on.'],
      ['Resolution of conflict', 3, 'The conflict is resolved — for better or worse.'],
    ]],
    ['Resolution', [
      ['New normal', 3, 'The world after the conflict; the hero is changed.'],
      ['Final image', 3, 'A closing image that mirrors or contrasts the opening.'],
    ]],
  ]),
};

const herosJourney: ProjectTemplate = {
  id: 'heros-journey',
  name: "Hero's Journey",
  description: 'The classic monomyth: twelve stages of the hero’s transformation.',
  genre: 'Fantasy',
  emoji: '⚔️',
  chapters: chaptersOf([
    ['Ordinary World', [
      ['The ordinary world', 1, "Establish the hero's everyday life and what they lack."],
    ]],
    ['Call to Adventure', [
      ['The call', 1, 'A problem or challenge appears that disrupts the status quo.'],
      ['Refusal of the call', 1, 'The hero hesitates due to fear or obligation.'],
    ]],
    ['Meeting the Mentor', [
      ['Mentor appears', 1, 'A wise figure gives the hero advice, equipment, or confidence.'],
      ['Crossing the threshold', 1, 'The hero commits and enters the special world.'],
    ]],
    ['Tests, Allies, Enemies', [
      ['First tests', 2, 'The hero faces trials that test their abilities and values.'],
      ['Allies and enemies', 2, 'The hero learns who can be trusted.'],
    ]],
    ['Approach to the Inmost Cave', [
      ['Approach', 2, 'Preparation for the central ordeal; tension builds.'],
    ]],
    ['The Ordeal', [
      ['Supreme ordeal', 2, 'The hero faces their greatest fear or challenge; near-death experience.'],
      ['Reward', 2, 'The hero seizes the sword — a treasure, knowledge, or insight.'],
    ]],
    ['The Road Back', [
      ['Road back', 3, 'The hero begins the journey home; a new threat may emerge.'],
      ['Resurrection', 3, 'Final test — the hero is purified and transformed.'],
    ]],
    ['Return with the Elixir', [
      ['Return', 3, 'The hero returns changed, bringing wisdom or a gift to the ordinary world.'],
    ]],
  ]),
};

export const PROJECT_TEMPLATES: readonly ProjectTemplate[] = [threeAct, herosJourney];

export function findProjectTemplate(id: string | null | undefined): ProjectTemplate | null {
  return PROJECT_TEMPLATES.find((template) => template.id === id) ?? null;
}

export interface PlannedScene {
  title: string;
  synopsis?: string;
  act: number;
  order?: number;
}

export interface PlannedChapter {
  title: string;
  scenes: PlannedScene[];
}

/**
 * The chapters and scenes a new project is laid out with. Scene orders
 * restart at 0 in every chapter; a blank project gets one chapter with one scene.
 */
export function plannedStructure(
  template: ProjectTemplate | null,
  blank: { chapterTitle: string; sceneTitle: string },
): PlannedChapter[] {
  if (!template) return [{ title: blank.chapterTitle, scenes: [{ title: blank.sceneTitle, act: 1, order: 0 }] }];
  return template.chapters.map((chapter) => ({
    title: chapter.title,
    scenes: chapter.scenes.map((scene, order) => ({ title: scene.title, synopsis: scene.synopsis, act: scene.act, order })),
  }));
}
