// The canvas's smart layout registers itself here; until it does, nodes an
// accepted suggestion adds keep their grid places.

export interface LayoutInput {
  nodes: { id: string; type: string; position: { x: number; y: number }; label: string; description: string; group?: string }[];
  edges: { id: string; source: string; target: string }[];
  scenes: never[];
  strategy: 'auto';
}

export type SmartLayout = (input: LayoutInput) => { id: string; position: { x: number; y: number } }[] | null;

let layout: SmartLayout | null = null;

export function provideSmartLayout(next: SmartLayout | null): void {
  layout = next;
}

export function currentSmartLayout(): SmartLayout | null {
  return layout;
}
